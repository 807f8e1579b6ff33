#pragma once
// Counts of the records (money, stacks, tallies) never go below 0 nor wrap past the int range.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace game
