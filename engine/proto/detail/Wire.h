#pragma once
// Low-level wire reading used by the codec templates (writing is in Encoder.h). Varints of up to
// nine bytes are read inline; ten-byte ones and those near the end of the input go to Wire.cpp,
// which wraps protozero (protozero stays out of headers). Readers never throw: every read reports failure
// with false and the decode stops.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine::proto::detail {

static_assert(std::endian::native == std::endian::little,
              "the fixed-width reads assume a little-endian host");

enum WireType : std::uint32_t {
    kVarint = 0,
    kFixed64 = 1,
    kLen = 2,
    kStartGroup = 3,
    kEndGroup = 4,
    kFixed32 = 5
};

bool DecodeVarintSlow(const char*& p, const char* end, std::uint64_t& out) noexcept;

struct Reader {
    const char* P;
    const char* End;

    bool AtEnd() const { return P >= End; }

    // Tags, lengths and most values of the game take one to three bytes.
    [[gnu::always_inline]] bool Varint(std::uint64_t& v) {
        if (End - P >= 3) {
            std::uint64_t b = static_cast<unsigned char>(P[0]);
            if (b < 0x80u) {
                v = b;
                P += 1;
                return true;
            }
            std::uint64_t r = b & 0x7Fu;
            b = static_cast<unsigned char>(P[1]);
            r |= (b & 0x7Fu) << 7;
            if (b < 0x80u) {
                v = r;
                P += 2;
                return true;
            }
            b = static_cast<unsigned char>(P[2]);
            r |= (b & 0x7Fu) << 14;
            if (b < 0x80u) {
                v = r;
                P += 3;
                return true;
            }
            return LongVarint(v);
        } else if (P < End && !(static_cast<unsigned char>(*P) & 0x80u)) {
            v = static_cast<unsigned char>(*P++);
            return true;
        }
        return DecodeVarintSlow(P, End, v);
    }

    // Four to nine bytes while ten are there (large int64s); the tenth byte's checks are Wire.cpp's.
    bool LongVarint(std::uint64_t& v) {
        if (End - P >= 10) {
            std::uint64_t r = 0;
            for (int i = 0; i < 9; ++i) {
                std::uint64_t b = static_cast<unsigned char>(P[i]);
                r |= (b & 0x7Fu) << (7 * i);
                if (b < 0x80u) {
                    v = r;
                    P += i + 1;
                    return true;
                }
            }
        }
        return DecodeVarintSlow(P, End, v);
    }

    // How many more fields with this tag the rest of the message holds (a list's remaining length).
    // Returns 0 when the rest does not parse; the decode proper then reports the error.
    std::size_t CountTag(std::uint64_t tag) const {
        Reader scan{P, End};
        std::size_t n = 0;
        while (!scan.AtEnd()) {
            std::uint64_t t;
            if (!scan.Varint(t)) return 0;
            if (t == tag) ++n;
            if (!scan.Skip(static_cast<std::uint32_t>(t & 7u))) return 0;
        }
        return n;
    }
    bool Fixed32(std::uint32_t& v) {
        if (End - P < 4) return false;
        std::memcpy(&v, P, 4);
        P += 4;
        return true;
    }
    bool Fixed64(std::uint64_t& v) {
        if (End - P < 8) return false;
        std::memcpy(&v, P, 8);
        P += 8;
        return true;
    }
    bool Len(std::string_view& out) {
        std::uint64_t n;
        if (!Varint(n)) return false;
        if (n > static_cast<std::uint64_t>(End - P)) return false;
        out = std::string_view(P, static_cast<std::size_t>(n));
        P += n;
        return true;
    }
    // Skips one value of an unknown field. Groups (wire types 3, 4) and types 6, 7 are rejected.
    bool Skip(std::uint32_t wt) {
        std::uint64_t v;
        std::uint32_t f;
        std::string_view s;
        switch (wt) {
            case kVarint:
                return Varint(v);
            case kFixed64:
                return Fixed64(v);
            case kLen:
                return Len(s);
            case kFixed32:
                return Fixed32(f);
            default:
                return false;
        }
    }
};

}  // namespace engine::proto::detail
