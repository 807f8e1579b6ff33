#pragma once
#include <cstdint>

namespace game {

// The kinds of floating text over a unit's overhead box.
enum class EInfoPopupType : int32_t {
    NONE = 0,
    PLAYER_DAMAGE = 1,
    PLAYER_CRITDAMAGE = 2,
    PLAYER_GOD = 3,
    PLAYER_DODGE = 4,
    PLAYER_RECOVERY = 5,
};

}  // namespace game
