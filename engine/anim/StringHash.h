#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// The one string hash of animation state and parameter names: CRC-32 (the IEEE polynomial, as
// zlib computes it) of the name's bytes, read as a signed 32-bit value. Header-only and constexpr
// so that the content pipeline and constant tables of hashes use the very same function.
constexpr int StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : name) {
        crc ^= static_cast<unsigned char>(ch);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int>(~crc);
}

}  // namespace engine
