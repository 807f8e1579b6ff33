/*
 * Converts between C++ types and Variant, with the specialisation chosen by type at compile time.
 * From reports whether the value fits the type and writes `out` only on success, so a caller can
 * set a default first and ignore a failure. To goes the other way, storing integers and enums as
 * int64_t and floating-point numbers as double. Vectors of T convert each element through the
 * traits of T, so lists can be nested.
 */
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Variant.h"

namespace engine {

// bool is excluded because its own specialisation below maps non-zero numbers to true. Since
// ToInt64 does the reading, a bool or a whole real is accepted as well.
template <class T>
struct VariantTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool From(const Variant& v, T& out) {
        int64_t i;
        if (!v.ToInt64(i)) return false;
        out = static_cast<T>(i);
        return true;
    }
    static Variant To(const T& v) { return Variant(static_cast<int64_t>(v)); }
};

// Enums travel as their number, not as the name of the enumerator, so renumbering one changes what
// stored values mean.
template <class T>
struct VariantTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool From(const Variant& v, T& out) {
        int64_t i;
        if (!v.ToInt64(i)) return false;
        out = static_cast<T>(i);
        return true;
    }
    static Variant To(const T& v) { return Variant(static_cast<int64_t>(v)); }
};

template <class T>
struct VariantTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool From(const Variant& v, T& out) {
        double d;
        if (!v.ToDouble(d)) return false;
        out = static_cast<T>(d);
        return true;
    }
    static Variant To(const T& v) { return Variant(static_cast<double>(v)); }
};

template <>
struct VariantTraits<bool> {
    static bool From(const Variant& v, bool& out) {
        if (auto b = v.Get<bool>()) return out = *b, true;
        // Numbers count as flags when ToInt64 accepts them: 2 gives true and 0.0 gives false, but
        // 0.5 is not whole and fails.
        int64_t i;
        if (!v.ToInt64(i)) return false;
        out = i != 0;
        return true;
    }
    static Variant To(bool v) { return Variant(v); }
};

template <>
struct VariantTraits<std::string> {
    static bool From(const Variant& v, std::string& out) {
        // Only text is accepted; a number is not turned into its digits.
        if (auto s = v.Get<std::string>()) return out = *s, true;
        return false;
    }
    static Variant To(const std::string& v) { return Variant(v); }
};

// Plain value types stored as they are.
template <class T>
struct VariantTraits<T, std::enable_if_t<std::is_same_v<T, ObjectId> || std::is_same_v<T, Variant::Bytes>>> {
    static bool From(const Variant& v, T& out) {
        if (auto p = v.Get<T>()) return out = *p, true;
        return false;
    }
    static Variant To(const T& v) { return Variant(v); }
};

namespace detail {
// Reads N numbers from an array value into c; false for anything else.
template <size_t N>
bool ReadNumbers(const Variant& v, float (&c)[N], size_t minimum = N) {
    // The array may hold from `minimum` to N elements. Slots beyond its end keep what the caller
    // put in c, which is how a default is supplied. A failure can leave c partly written, so
    // callers pass a local array and copy it out only on success.
    auto a = v.Get<Variant::Array>();
    if (!a || a->size() < minimum || a->size() > N) return false;
    for (size_t i = 0; i < a->size(); ++i) {
        double d;
        if (!(*a)[i].ToDouble(d)) return false;
        c[i] = static_cast<float>(d);
    }
    return true;
}
}  // namespace detail

// Vectors, rotations and colours also read from arrays of numbers, the form they take in text
// assets; a colour also reads from "#RRGGBB" or "#RRGGBBAA", and takes alpha 1 from three numbers.
template <>
struct VariantTraits<Vector2> {
    static bool From(const Variant& v, Vector2& out) {
        if (auto p = v.Get<Vector2>()) return out = *p, true;
        float c[2];
        if (!detail::ReadNumbers(v, c)) return false;
        return out = Vector2(c[0], c[1]), true;
    }
    static Variant To(const Vector2& v) { return Variant(v); }
};

template <>
struct VariantTraits<Vector3> {
    static bool From(const Variant& v, Vector3& out) {
        if (auto p = v.Get<Vector3>()) return out = *p, true;
        float c[3];
        if (!detail::ReadNumbers(v, c)) return false;
        return out = Vector3(c[0], c[1], c[2]), true;
    }
    static Variant To(const Vector3& v) { return Variant(v); }
};

template <>
struct VariantTraits<Quaternion> {
    static bool From(const Variant& v, Quaternion& out) {
        if (auto p = v.Get<Quaternion>()) return out = *p, true;
        float c[4];
        if (!detail::ReadNumbers(v, c)) return false;
        // Four numbers from an asset need not have unit length, so they are normalised: 0, 0, 0, 2
        // becomes 0, 0, 0, 1. A stored Quaternion is taken unchanged above.
        return out = Quaternion(c[0], c[1], c[2], c[3]).Normalized(), true;
    }
    static Variant To(const Quaternion& v) { return Variant(v); }
};

template <>
struct VariantTraits<Color> {
    static bool From(const Variant& v, Color& out) {
        if (auto p = v.Get<Color>()) return out = *p, true;
        if (auto s = v.Get<std::string>()) {
            auto parsed = Color::FromHtml(*s);
            // Text that does not parse as a colour fails here and is not tried as an array.
            return parsed ? (out = *parsed, true) : false;
        }
        // The 1 is the alpha that remains when the array has only three numbers.
        float c[4] = {0, 0, 0, 1};
        if (!detail::ReadNumbers(v, c, 3)) return false;
        return out = Color(c[0], c[1], c[2], c[3]), true;
    }
    static Variant To(const Color& v) { return Variant(v); }
};

// Byte vectors are left to the specialisation for plain values, which keeps them as one Bytes
// value instead of an array of variants.
template <class T>
struct VariantTraits<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
    static bool From(const Variant& v, std::vector<T>& out) {
        auto a = v.Get<Variant::Array>();
        if (!a) return false;
        // Elements are read into a separate vector, so one bad element fails the whole read and
        // leaves `out` as it was. An empty array gives an empty vector; a null value fails.
        std::vector<T> result(a->size());
        for (size_t i = 0; i < a->size(); ++i)
            if (!VariantTraits<T>::From((*a)[i], result[i])) return false;
        out = std::move(result);
        return true;
    }
    static Variant To(const std::vector<T>& v) {
        Variant::Array a;
        a.reserve(v.size());
        for (const auto& e : v) a.push_back(VariantTraits<T>::To(e));
        return Variant(std::move(a));
    }
};

// Lets a field or argument of type Variant take any value, null included, without conversion.
template <>
struct VariantTraits<Variant> {
    static bool From(const Variant& v, Variant& out) { return out = v, true; }
    static Variant To(const Variant& v) { return v; }
};

}  // namespace engine
