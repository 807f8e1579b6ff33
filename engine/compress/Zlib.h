#pragma once
// zlib streams (RFC 1950) and CRC32, over zlib. Tables arrive as zlib streams and bundles
// are checked by CRC32. Errors are returned, never thrown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::compress {

struct InflateResult {
    bool Ok = false;
    std::string Data;   // everything inflated (partial output is dropped on error)
    std::string Error;  // the inflater's message when !Ok
    explicit operator bool() const { return Ok; }
};

inline constexpr std::size_t kDefaultMaxInflated = std::size_t{256} << 20;

// Inflates the zlib stream at the start of bytes, 4096 output bytes at a time, until the stream ends;
// bytes behind the end of the stream are ignored. Fails on a corrupt or truncated stream and when the
// output would exceed maxOutput.
InflateResult Inflate(std::string_view bytes, std::size_t maxOutput = kDefaultMaxInflated);

// A zlib stream of data at compression level 9.
std::string Deflate(std::string_view data);

// zlib's CRC32 of data, continuing from crc (0 to start).
std::uint32_t Crc32(std::string_view data, std::uint32_t crc = 0);

}  // namespace engine::compress
