#pragma once
#include <cstdint>

namespace game {

// The key of a two-column table: (a * 2^32) + b with both sign-extended. Computed on unsigned 64-bit
// values so that no pair of ints overflows; a negative b borrows from the high half, so (3, -1) has
// the high half 2.
constexpr std::int64_t CompositeKey(std::int32_t a, std::int32_t b) {
    auto high = static_cast<std::uint64_t>(static_cast<std::int64_t>(a)) << 32;
    auto low = static_cast<std::uint64_t>(static_cast<std::int64_t>(b));
    return static_cast<std::int64_t>(high + low);
}

// The high 32 bits of a key read as a signed int: what GetItems compares.
constexpr std::int32_t KeyHigh(std::int64_t key) {
    return static_cast<std::int32_t>(key >> 32);
}

}  // namespace game
