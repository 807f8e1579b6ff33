#pragma once
// The values of the level columns.
#include <cstdint>

namespace game {

// LevelSetup Type: picks the level object the scene loader builds. The online types (4 to 8) pause
// the realtime queue while their scene loads.
enum class ELevelType : int32_t {
    STARTUP = 1,
    LOGIN = 2,
    MAIN = 3,
    OnlineTurbulence = 4,
    OnlineBounty = 5,
    OnlineCrystal = 6,
    OnlineCarry = 7,
    OnlinePvE = 8,
};

// The fixed level ids the code loads by number.
enum class ELevelID : int32_t {
    STARTUP = 1000,
    LOGIN = 2000,
    MAIN = 3000,
};

// InstanceTarget Type: the kind of a PvE star objective.
enum class ETargetType : int32_t {
    Clearance = 1,  // the level was won
    InTime = 2,     // won in fewer than Value seconds
    Revival = 3,    // the local player died fewer than Value times
};

// RandomItemBase Type: the pickup group a spawner draws from.
enum class ERandomType : int32_t {
    Item = 1,
    Buff = 2,
    Exp = 3,
    HP = 4,
};

}  // namespace game
