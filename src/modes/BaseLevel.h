#pragma once
// Stand-in: the base of the level objects, as far as the scene loader drives it. The game modes bring
// the level classes themselves; the loader makes them by class name through the registry.
#include "engine/core/Behaviour.h"

namespace game {

class BaseLevel : public engine::Behaviour {
public:
    // The level object of the running scene; none once its object has gone with its scene.
    static BaseLevel* Instance();
    void Awake() override;
    // Run once by the scene loader 1 s after the level object was made: turns the level clock on.
    virtual void OnLoadingFinished() { mClockOn = true; }
    bool ClockOn() const { return mClockOn; }

private:
    bool mClockOn = false;
};

}  // namespace game
