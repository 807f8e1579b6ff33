#pragma once
#include "src/modes/BaseLevel.h"

namespace game {

// The base of the battle levels: publishes GameLevel::Instance, by which the rest of the client
// knows a battle runs.
class GameLevel : public BaseLevel {
public:
    static GameLevel* Instance();
    void OnAwake() override;
};

}  // namespace game
