/*
 * Turns values, tables and lists into wire bytes and back, and formats values for logs. Writing
 * visits the stored alternative; reading switches on the tag, so the two Val methods must change
 * together. Tables and lists are a count followed by entries that pass through Val. Bad input sets
 * mOk to false and stops the loops, and a partial result may still be returned, so callers check
 * Ok or Done before using it.
 */
#include "engine/net/Wire.h"

#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace engine::net {

const char* ValueTypeName(ValueType t) {
    switch (t) {
        case ValueType::Null:
            return "null";
        case ValueType::Bool:
            return "bool";
        case ValueType::Byte:
            return "byte";
        case ValueType::Int:
            return "int";
        case ValueType::Long:
            return "long";
        case ValueType::Float:
            return "float";
        case ValueType::String:
            return "string";
        case ValueType::ByteArray:
            return "byte[]";
        case ValueType::IntArray:
            return "int[]";
        case ValueType::Vector3:
            return "vector3";
    }
    // Reached when a number outside the enum was cast to ValueType, such as 10.
    return "?";
}

std::string Value::ToString() const {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "bool:true" : "bool:false"; }
        std::string operator()(uint8_t b) const { return fmt::format("byte:{}", b); }
        std::string operator()(int32_t i) const { return fmt::format("int:{}", i); }
        std::string operator()(int64_t i) const { return fmt::format("long:{}", i); }
        std::string operator()(float f) const { return fmt::format("float:{}", f); }
        std::string operator()(const std::string& s) const { return fmt::format("str:'{}'", s); }
        std::string operator()(const Bytes& b) const { return fmt::format("bytes[{}]", b.size()); }
        std::string operator()(const IntArray& a) const { return fmt::format("ints[{}]", a.size()); }
        std::string operator()(const engine::Vector3& v) const {
            return fmt::format("vec3:({},{},{})", v.x, v.y, v.z);
        }
    };
    return std::visit(V{}, mData);
}

// ---- writer ----

void WireWriter::F32(float v) {
    // The bit pattern is copied, not converted: 1.0f is 0x3F800000 and U32 sends it as 00 00 80
    // 3F.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
}

void WireWriter::Str(std::string_view s) {
    VarU(s.size());
    mBuf.insert(mBuf.end(), s.begin(), s.end());
}

void WireWriter::Blob(std::span<const uint8_t> b) {
    VarU(b.size());
    mBuf.insert(mBuf.end(), b.begin(), b.end());
}

void WireWriter::Val(const Value& v) {
    // The tag goes first because the reader needs it to choose the payload's form. Int -3 becomes
    // 03 05: tag 3, then -3 zig-zagged to 5. Null is its tag alone.
    U8(static_cast<uint8_t>(v.Type()));
    struct V {
        WireWriter& w;
        void operator()(std::monostate) const {}
        void operator()(bool b) const { w.Bool(b); }
        void operator()(uint8_t b) const { w.U8(b); }
        void operator()(int32_t i) const { w.VarI(i); }
        // Same varint as an Int of equal value; the tag alone tells them apart.
        void operator()(int64_t i) const { w.VarI(i); }
        void operator()(float f) const { w.F32(f); }
        void operator()(const std::string& s) const { w.Str(s); }
        void operator()(const Bytes& b) const { w.Blob(b); }
        void operator()(const IntArray& a) const {
            w.VarU(a.size());
            for (int32_t i : a) w.VarI(i);
        }
        void operator()(const engine::Vector3& v) const {
            w.F32(v.x);
            w.F32(v.y);
            w.F32(v.z);
        }
    };
    std::visit(V{*this}, v.Raw());
}

void WireWriter::Props(const PropertyTable& t) {
    VarU(t.size());
    for (const auto& [k, v] : t) {
        Str(k);
        Val(v);
    }
}

void WireWriter::Params(const ParamTable& t) {
    VarU(t.size());
    for (const auto& [k, v] : t) {
        U8(k);
        Val(v);
    }
}

void WireWriter::Values(const std::vector<Value>& v) {
    VarU(v.size());
    for (const auto& x : v) Val(x);
}

// ---- reader ----

float WireReader::F32() {
    uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The count itself is consumed before the check, so n is compared with the bytes after it. mPos
// never passes the end, so the subtraction cannot wrap. A failure returns 0, which makes the
// callers' reserves and loops do nothing.
size_t WireReader::Count(size_t maxCount) {
    uint64_t n = VarU();
    // Every item takes at least one byte, so a count above what is left cannot be honest.
    if (!mOk || n > maxCount || n > mData.size() - mPos) {
        mOk = false;
        return 0;
    }
    return static_cast<size_t>(n);
}

std::string WireReader::Str() {
    size_t n = Count(kMaxString);
    // Zero can mean an empty string or a failed Count; Need still returns false for the second
    // because it checks mOk.
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(mData.data() + mPos), n);
    mPos += n;
    return s;
}

Bytes WireReader::Blob() {
    size_t n = Count(kMaxArray);
    if (!Need(n)) return {};
    Bytes b(mData.begin() + static_cast<std::ptrdiff_t>(mPos),
            mData.begin() + static_cast<std::ptrdiff_t>(mPos + n));
    mPos += n;
    return b;
}

Value WireReader::Val() {
    uint8_t tag = U8();
    // A failed U8 returns 0, the same number as the Null tag, so mOk is what separates a missing
    // tag from a real null.
    if (!mOk) return {};
    switch (static_cast<ValueType>(tag)) {
        case ValueType::Null:
            return {};
        case ValueType::Bool:
            return Value(Bool());
        case ValueType::Byte:
            return Value(U8());
        case ValueType::Int:
            // I32 fails the reader when the varint is outside 32 bits; it does not cut the number
            // down.
            return Value(I32());
        case ValueType::Long:
            return Value(VarI());
        case ValueType::Float:
            return Value(F32());
        case ValueType::String:
            return Value(Str());
        case ValueType::ByteArray:
            return Value(Blob());
        case ValueType::IntArray: {
            size_t n = Count(kMaxArray);
            IntArray a;
            a.reserve(n);
            // The element that fails is still pushed, as 0, before the loop stops.
            for (size_t i = 0; i < n && mOk; ++i) a.push_back(I32());
            return Value(std::move(a));
        }
        case ValueType::Vector3: {
            // Declarators are evaluated left to right, so x, y and z are read in the order
            // written; function arguments would not promise that.
            float x = F32(), y = F32(), z = F32();
            return Value(engine::Vector3{x, y, z});
        }
    }
    // An unknown tag gives no payload length, so nothing after it could be located and the whole
    // read fails.
    mOk = false;
    return {};
}

PropertyTable WireReader::Props() {
    size_t n = Count(kMaxEntries);
    PropertyTable t;
    for (size_t i = 0; i < n && mOk; ++i) {
        std::string k = Str();
        Value v = Val();
        // An entry is stored only when key and value were both read. A repeated key overwrites the
        // earlier one, so the table can end up with fewer than n entries.
        if (mOk) t[std::move(k)] = std::move(v);
    }
    return t;
}

ParamTable WireReader::Params() {
    // A byte key has 256 possible values, so a larger count must hold repeats.
    size_t n = Count(256);
    ParamTable t;
    for (size_t i = 0; i < n && mOk; ++i) {
        uint8_t k = U8();
        Value v = Val();
        if (mOk) t[k] = std::move(v);
    }
    return t;
}

std::vector<Value> WireReader::Values() {
    size_t n = Count(kMaxEntries);
    std::vector<Value> out;
    out.reserve(n);
    // As with int arrays, the failing item leaves an empty value at the end of the list.
    for (size_t i = 0; i < n && mOk; ++i) out.push_back(Val());
    return out;
}

}  // namespace engine::net
