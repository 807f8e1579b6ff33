#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Value.h"

namespace engine::net {

// Compact binary form shared by the realtime and chat protocols. Integers are little-endian
// varints (signed ones zig-zagged), floats are 4 raw little-endian bytes, strings and arrays carry a
// varint length first. A Value is its one-byte tag followed by its payload.
class WireWriter {
public:
    void U8(uint8_t v) { mBuf.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void VarU(uint64_t v);
    void VarI(int64_t v) { VarU((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void U32(uint32_t v);
    void F32(float v);
    void Str(std::string_view s);
    void Blob(std::span<const uint8_t> b);
    void Val(const Value& v);
    void Props(const PropertyTable& t);
    void Params(const ParamTable& t);
    void Values(const std::vector<Value>& v);

    const std::vector<uint8_t>& Data() const { return mBuf; }
    std::vector<uint8_t> Take() { return std::move(mBuf); }
    size_t Size() const { return mBuf.size(); }

private:
    std::vector<uint8_t> mBuf;
};

// Reads what WireWriter wrote from untrusted bytes. Every read is bounds-checked; the first failure
// marks the reader bad, later reads return empty values, and the caller drops the whole message when
// Ok() is false at the end (or AtEnd() is false: trailing bytes are malformed too).
class WireReader {
public:
    // Caps applied to every length read from the wire, whatever the message size.
    static constexpr size_t kMaxString = 64 * 1024;
    static constexpr size_t kMaxArray = 256 * 1024;
    static constexpr size_t kMaxEntries = 4096;

    explicit WireReader(std::span<const uint8_t> data) : mData(data) {}

    uint8_t U8();
    bool Bool();
    uint64_t VarU();
    int64_t VarI();
    int32_t I32() { return Narrow32(VarI()); }
    uint32_t U32();
    float F32();
    std::string Str();
    Bytes Blob();
    Value Val();
    PropertyTable Props();
    ParamTable Params();
    std::vector<Value> Values();
    // A count of following items, checked against what the rest of the message could hold.
    size_t Count(size_t maxCount);

    bool Ok() const { return mOk; }
    bool AtEnd() const { return mPos == mData.size(); }
    // True when everything was read without error and nothing is left over.
    bool Done() const { return mOk && AtEnd(); }
    size_t Remaining() const { return mOk ? mData.size() - mPos : 0; }
    void Fail() { mOk = false; }

private:
    int32_t Narrow32(int64_t v);
    bool Need(size_t n);

    std::span<const uint8_t> mData;
    size_t mPos = 0;
    bool mOk = true;
};

// The small readers and writers every message goes through, inline: the relay runs them for each
// field of each packet.

inline void WireWriter::VarU(uint64_t v) {
    while (v >= 0x80) {
        mBuf.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    mBuf.push_back(static_cast<uint8_t>(v));
}

inline void WireWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) mBuf.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline bool WireReader::Need(size_t n) {
    if (!mOk || mData.size() - mPos < n) {
        mOk = false;
        return false;
    }
    return true;
}

inline uint8_t WireReader::U8() {
    if (!Need(1)) return 0;
    return mData[mPos++];
}

inline bool WireReader::Bool() {
    uint8_t b = U8();
    if (b > 1) mOk = false;
    return b == 1;
}

inline uint64_t WireReader::VarU() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (!Need(1)) return 0;
        uint8_t b = mData[mPos++];
        if (shift == 63 && b > 1) break;  // more than 64 bits
        v |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return v;
    }
    mOk = false;
    return 0;
}

inline int64_t WireReader::VarI() {
    uint64_t u = VarU();
    return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
}

inline int32_t WireReader::Narrow32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        mOk = false;
        return 0;
    }
    return static_cast<int32_t>(v);
}

inline uint32_t WireReader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(mData[mPos++]) << (8 * i);
    return v;
}

}  // namespace engine::net
