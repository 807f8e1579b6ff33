/*
 * Inflates and deflates zlib streams and computes CRC32 over input of any length. The position in
 * the input is kept outside zlib and handed over in pieces of at most kMaxFeed bytes, a new piece
 * once the last is used up. Stream output passes through a stack buffer of kChunk bytes and is
 * appended to a string, so the final size need not be known beforehand. The functions share no
 * state.
 */
#include "engine/compress/Zlib.h"

#include <algorithm>
#include <climits>
#include <new>

#include <zlib.h>

namespace engine::compress {

namespace {
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kMaxFeed = UINT_MAX;  // zlib counts input in uInt
}  // namespace

InflateResult Inflate(std::string_view bytes, std::size_t maxOutput) {
    InflateResult result;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        result.Error = "inflateInit failed";
        return result;
    }
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    unsigned char chunk[kChunk];
    try {
        for (;;) {
            if (zs.avail_in == 0 && left > 0) {
                std::size_t feed = std::min(left, kMaxFeed);
                zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
                zs.avail_in = static_cast<uInt>(feed);
                next += feed;
                left -= feed;
            }
            zs.next_out = chunk;
            zs.avail_out = kChunk;
            int rc = inflate(&zs, Z_NO_FLUSH);
            std::size_t produced = kChunk - zs.avail_out;
            // Compares with the room left instead of adding sizes, and the min keeps the unsigned
            // subtraction from wrapping. With a cap of 10000 and 8192 bytes held, 1808 more still
            // fit, while a full chunk of 4096 fails before it is appended.
            if (produced > maxOutput - std::min(maxOutput, result.Data.size())) {
                result.Error = "inflated data larger than the cap";
                result.Data.clear();
                break;
            }
            result.Data.append(reinterpret_cast<const char*>(chunk), produced);
            if (rc == Z_STREAM_END) {
                result.Ok = true;  // whatever follows the stream is ignored
                break;
            }
            if (rc == Z_OK) continue;
            // Z_BUF_ERROR alone is not fatal in zlib. It means truncation only when nothing came
            // out and no input remains; empty input ends here too.
            if (rc == Z_BUF_ERROR && produced == 0 && zs.avail_in == 0 && left == 0) {
                result.Error = "truncated zlib stream";
            } else if (rc == Z_BUF_ERROR) {
                continue;  // no progress possible this round but more room or input follows
            } else {
                result.Error = zs.msg != nullptr ? zs.msg : "corrupt zlib stream";
            }
            result.Data.clear();
            break;
        }
    } catch (const std::bad_alloc&) {
        // Appending to Data can throw. Catching it here lets control reach inflateEnd, which frees
        // zlib's own state.
        result.Ok = false;
        result.Data.clear();
        result.Error = "out of memory while inflating";
    }
    inflateEnd(&zs);
    return result;
}

std::string Deflate(std::string_view data) {
    z_stream zs{};
    std::string out;
    if (deflateInit(&zs, 9) != Z_OK) return out;
    const char* next = data.data();
    std::size_t left = data.size();
    unsigned char chunk[kChunk];
    int rc = Z_OK;
    do {
        if (zs.avail_in == 0 && left > 0) {
            std::size_t feed = std::min(left, kMaxFeed);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
            zs.avail_in = static_cast<uInt>(feed);
            next += feed;
            left -= feed;
        }
        zs.next_out = chunk;
        zs.avail_out = kChunk;
        // Z_FINISH is asked for as soon as the last piece has been handed over and stays in force
        // while the remaining output drains. Empty data starts with it at once and still gives a
        // complete stream.
        rc = deflate(&zs, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(chunk), kChunk - zs.avail_out);
    } while (rc != Z_STREAM_END && rc != Z_STREAM_ERROR);
    deflateEnd(&zs);
    return out;
}

std::uint32_t Crc32(std::string_view data, std::uint32_t crc) {
    uLong value = crc;
    const char* p = data.data();
    std::size_t left = data.size();
    // Empty data skips the loop and returns crc unchanged; zlib's crc32 given a null buffer would
    // return its start value instead.
    while (left > 0) {
        std::size_t n = std::min(left, kMaxFeed);
        value = crc32(value, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n));
        p += n;
        left -= n;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace engine::compress
