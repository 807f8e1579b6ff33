#pragma once
#include <cstdint>

namespace game {

// A unit's side, always relative to this client: one unit may be FRIEND here and ENEMY elsewhere.
enum class EUnitCamp : int32_t {
    FRIEND = 0,
    ENEMY = 1,
};

}  // namespace game
