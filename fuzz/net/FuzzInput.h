#pragma once
// Input format of both network fuzzers: a sequence of chunks [u8 length][length bytes]. A chunk's
// first byte picks the message: below 0x80 a realtime message type, from 0x80 a chat message type
// (minus 0x80); 0x00 and 0x80 send the rest as a raw packet, header and all (cookie checks). The
// driver adds the right header (type, the connection's cookie) to every other chunk.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/Wire.h"

namespace netfuzz {

struct Chunk {
    bool chat = false;
    bool raw = false;
    uint8_t type = 0;
    std::span<const uint8_t> body;
};

inline std::vector<Chunk> Split(const uint8_t* data, size_t size) {
    std::vector<Chunk> out;
    size_t i = 0;
    while (i < size && out.size() < 64) {
        size_t n = data[i++];
        if (n == 0 || i + n > size) break;
        Chunk c;
        uint8_t b = data[i];
        c.chat = b >= 0x80;
        c.type = b & 0x7f;
        c.raw = c.type == 0;
        c.body = std::span<const uint8_t>(data + i + 1, n - 1);
        out.push_back(c);
        i += n;
    }
    return out;
}

inline std::vector<uint8_t> Packet(const Chunk& c, uint32_t cookie) {
    if (c.raw) return {c.body.begin(), c.body.end()};
    engine::net::WireWriter w;
    w.U8(c.type);
    w.U32(cookie);
    std::vector<uint8_t> p = w.Take();
    p.insert(p.end(), c.body.begin(), c.body.end());
    return p;
}

// Appends one chunk made of a message type and its payload.
inline void AddChunk(std::string& input, uint8_t type, const std::vector<uint8_t>& payload) {
    size_t n = payload.size() + 1;
    if (n > 255) return;
    input.push_back(static_cast<char>(n));
    input.push_back(static_cast<char>(type));
    input.append(payload.begin(), payload.end());
}

}  // namespace netfuzz
