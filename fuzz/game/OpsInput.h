#pragma once
// Input format of the game-server fuzzer: chunks [u8 length][length bytes]. A chunk's first byte
// picks what the player does: below kPlayMatch, the request of code 1 + byte % 22 with the rest as
// its record; kPlayMatch plays a match (level pick, end pick, then the player's published row);
// kPush sends a push code as if it were a request.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gamefuzz {

constexpr uint8_t kPlayMatch = 0xf0;
constexpr uint8_t kPush = 0xf1;

struct Chunk {
    uint8_t kind = 0;
    std::span<const uint8_t> body;
};

inline std::vector<Chunk> Split(const uint8_t* data, size_t size) {
    std::vector<Chunk> out;
    size_t i = 0;
    while (i < size && out.size() < 48) {
        const size_t n = data[i++];
        if (n == 0 || i + n > size) break;
        out.push_back({data[i], std::span<const uint8_t>(data + i + 1, n - 1)});
        i += n;
    }
    return out;
}

inline void AddChunk(std::string& input, uint8_t kind, const std::string& body) {
    const size_t n = body.size() + 1;
    if (n > 255) return;
    input.push_back(static_cast<char>(n));
    input.push_back(static_cast<char>(kind));
    input += body;
}

}  // namespace gamefuzz
