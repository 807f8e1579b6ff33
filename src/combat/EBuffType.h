#pragma once
#include <cstdint>

namespace game::Data {

// The kind of a buff, a BuffBase row's Type.
enum class EBuffType : int32_t {
    Once = 0,   // applied once when it starts, never kept
    Keep = 1,   // applied while it lasts
    Delta = 2,  // applied again at every tick while it lasts
};

}  // namespace game::Data
