#pragma once
#include <cstdint>

namespace game {

// The kinds of pickup a unit can take.
enum class ERandomItemType : int32_t {
    HP = 0,
    Exp = 1,
    Buff = 2,
};

}  // namespace game
