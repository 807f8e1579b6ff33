#pragma once
#include <cstdint>

namespace game {

// The outcome of one hit; it travels with the damage in Hurt and "RPCHurt" and picks the floating
// text of the overhead box.
enum class ECombatResult : int32_t {
    NORMAL = 0,
    CRITICAL = 1,
    GOD = 2,    // the target cannot be hurt
    DODGE = 3,  // the target dodged
};

}  // namespace game
