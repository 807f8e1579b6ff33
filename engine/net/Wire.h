#pragma once
#include <cstddef>
#include <cstdint>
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

}  // namespace engine::net
