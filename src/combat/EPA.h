#pragma once
#include <cstdint>

namespace game {

// The attribute index by which every reader asks a unit for one fighting value (GetAttrib of Unit)
// and by which buffs keep their modifiers. The names match the members of ObscuredPlayerAttrib and
// of the attribute columns of the table rows.
enum class EPA : int32_t {
    NONE = 0,
    HP_CURRENT = 1,
    HP_MAX = 2,
    DAMAGE = 3,
    DEFENSE = 4,
    DODGE = 5,
    CRITICAL = 6,
    CRITICAL_DAMAGE = 7,
    REVERT_EXP = 8,
    REVERT_HP = 9,
    RANGE_BONUS = 10,
    FIRE_RATE = 11,
    MOVE_SPEED = 12,
    ROTATION_SPEED = 13,
    VAMPIRE = 14,
    SCALE = 15,
    INJURY_REBOUND = 16,
    ATTACK_SPEED = 17,
    RELOAD_SPEED = 18,
    DRAW_SPEED = 19,
    MAGNET_SCALE = 20,
    HITDEFINITION_SCALE = 21,
    CLIP_MAX = 22,
    VISION = 23,
    SKILL = 24,  // buffs only: the buff grants a skill while it lasts
    GOD = 25,    // buffs only: the unit cannot be hurt while the buff lasts
    MAX = 26,    // the count of indices; also "no attribute" in a buff
};

}  // namespace game
