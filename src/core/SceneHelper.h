#pragma once
// Stand-in: the running scene's row, written by the scene loader as the first step of every change.
#include "engine/core/World.h"
#include "src/records/rows/LevelSetup.h"

namespace game {

class SceneHelper {
public:
    static const LevelSetup& CurrentScene() { return engine::World::Current().Get<State>().Row; }
    static void CurrentScene(const LevelSetup& row) { engine::World::Current().Get<State>().Row = row; }

private:
    struct State {
        LevelSetup Row;
    };
};

}  // namespace game
