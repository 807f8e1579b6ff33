#pragma once
#include <cstdint>

#include "src/combat/ECombatResult.h"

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

// The floating text that shows the outcome of a hit.
inline EInfoPopupType PopupOf(ECombatResult result) {
    switch (result) {
        case ECombatResult::NORMAL:
            return EInfoPopupType::PLAYER_DAMAGE;
        case ECombatResult::CRITICAL:
            return EInfoPopupType::PLAYER_CRITDAMAGE;
        case ECombatResult::GOD:
            return EInfoPopupType::PLAYER_GOD;
        case ECombatResult::DODGE:
            return EInfoPopupType::PLAYER_DODGE;
    }
    return EInfoPopupType::NONE;
}

}  // namespace game
