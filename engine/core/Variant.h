#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Identity of a live object (game object or component) as a value: template object references and
// network arguments travel as this and are resolved through the world.
struct ObjectId {
    int value = 0;
    bool operator==(const ObjectId&) const = default;
};

// A dynamically typed value: arguments of methods called by name, field values of templates and
// of behaviour-tree assets. Integers and reals are kept apart so that conversions can be checked.
class Variant {
public:
    using Array = std::vector<Variant>;
    using Object = std::vector<std::pair<std::string, Variant>>;
    using Bytes = std::vector<uint8_t>;
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3,
                                 Quaternion, Color, ObjectId, Bytes, Array, Object>;

    Variant() = default;
    Variant(bool v) : mValue(v) {}
    Variant(int v) : mValue(int64_t{v}) {}
    Variant(unsigned v) : mValue(int64_t{v}) {}
    Variant(int64_t v) : mValue(v) {}
    Variant(uint8_t v) : mValue(int64_t{v}) {}
    Variant(float v) : mValue(double{v}) {}
    Variant(double v) : mValue(v) {}
    Variant(const char* v) : mValue(std::string(v)) {}
    Variant(std::string v) : mValue(std::move(v)) {}
    Variant(Vector2 v) : mValue(v) {}
    Variant(Vector3 v) : mValue(v) {}
    Variant(Quaternion v) : mValue(v) {}
    Variant(Color v) : mValue(v) {}
    Variant(ObjectId v) : mValue(v) {}
    Variant(Bytes v) : mValue(std::move(v)) {}
    Variant(Array v) : mValue(std::move(v)) {}
    Variant(Object v) : mValue(std::move(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(mValue); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(mValue);
    }
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&mValue);
    }
    const Storage& Value() const { return mValue; }

    // Numeric views accept bool, integer and real; they fail for anything else.
    bool ToInt64(int64_t& out) const;
    bool ToDouble(double& out) const;
    // Member of an object value; none when absent or not an object.
    const Variant* Find(std::string_view key) const;

    // A short readable form for logs.
    std::string Describe() const;
    bool operator==(const Variant&) const = default;

private:
    Storage mValue;
};

// Conversion of C++ types to and from Variant; specialise for the game's own field types.
template <class T, class Enable = void>
struct VariantTraits;

}  // namespace engine
