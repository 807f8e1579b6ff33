#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine::net {

// The typed values that travel through the realtime and chat services: properties, event data,
// remote-call arguments and custom-operation parameters. The index of each alternative is its tag on
// the wire (see ValueType), so the order below is part of the protocol.
using Bytes = std::vector<uint8_t>;
using IntArray = std::vector<int32_t>;

enum class ValueType : uint8_t {
    Null = 0,
    Bool = 1,
    Byte = 2,
    Int = 3,
    Long = 4,
    Float = 5,
    String = 6,
    ByteArray = 7,
    IntArray = 8,
    Vector3 = 9,
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, uint8_t, int32_t, int64_t, float, std::string, Bytes,
                                 IntArray, engine::Vector3>;

    Value() = default;
    Value(bool v) : mData(v) {}
    Value(uint8_t v) : mData(v) {}
    Value(int32_t v) : mData(v) {}
    Value(int64_t v) : mData(v) {}
    Value(float v) : mData(v) {}
    Value(const char* v) : mData(std::string(v)) {}
    Value(std::string v) : mData(std::move(v)) {}
    Value(Bytes v) : mData(std::move(v)) {}
    Value(IntArray v) : mData(std::move(v)) {}
    Value(engine::Vector3 v) : mData(v) {}

    ValueType Type() const { return static_cast<ValueType>(mData.index()); }
    bool IsNull() const { return mData.index() == 0; }

    template <typename T>
    bool Is() const {
        return std::holds_alternative<T>(mData);
    }
    // The value as T, or nullptr when it holds another type.
    template <typename T>
    const T* Get() const {
        return std::get_if<T>(&mData);
    }
    template <typename T>
    T GetOr(T fallback) const {
        const T* p = Get<T>();
        return p ? *p : fallback;
    }

    const Storage& Raw() const { return mData; }
    bool operator==(const Value& o) const = default;

    // Short readable form for logs and test failures, e.g. int:3, str:'abc', bytes[4].
    std::string ToString() const;

private:
    Storage mData;
};

const char* ValueTypeName(ValueType t);

// Custom properties of rooms and members: string keys, ordered so that relays and snapshots are
// deterministic.
using PropertyTable = std::map<std::string, Value>;

// Applies a change of room or player properties: a null value removes its key, any other sets it.
// The client and the server keep their tables by this one rule.
inline void MergeProperties(PropertyTable& into, const PropertyTable& changes) {
    for (const auto& [k, v] : changes) {
        if (v.IsNull())
            into.erase(k);
        else
            into[k] = v;
    }
}
// Parameters of operations and their responses: byte keys.
using ParamTable = std::map<uint8_t, Value>;

}  // namespace engine::net
