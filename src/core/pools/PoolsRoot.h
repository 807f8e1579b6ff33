#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// The object of the first scene that holds the game's two pools ("PoolPrefab", "PoolAudio"). It
// lives for the whole run, so every scene spawns from the same pools and no scene has to bring its
// own; instances a scene change destroys are simply forgotten by their pool.
class PoolsRoot : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace game
