#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The one string hash of animation state and parameter names: CRC-32 (the IEEE polynomial, as
// zlib computes it) of the name's bytes, read as a signed 32-bit value. Header-only and constexpr
// so that the content pipeline and constant tables of hashes use the very same function.
namespace detail {
// The CRC of each byte value, so that a name costs one table step per byte.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        table[i] = crc;
    }
    return table;
}();
}  // namespace detail

constexpr int StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : name) crc = (crc >> 8) ^ detail::kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu];
    return static_cast<int>(~crc);
}

}  // namespace engine
