#pragma once
#include <cstdint>

namespace game {

// The unit kind. A hero's template is marked LOCAL_PLAYER and becomes OTHER_PLAYER on every client
// that does not own it.
enum class EUnitType : int32_t {
    LOCAL_PLAYER = 0,
    OTHER_PLAYER = 1,
    MONSTER = 2,
    PET = 3,
};

}  // namespace game
