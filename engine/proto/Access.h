#pragma once
// By-name access to the numeric members of a record (integers, enums, bools, floats), as int64. The
// attribute helpers copy and add integer attributes between records by member name with these.
#include <cstdint>
#include <string_view>

#include "engine/proto/Fields.h"

namespace engine::proto {

namespace detail {

template <class M>
constexpr bool IsNumericMember = std::is_arithmetic_v<M> || std::is_enum_v<M>;

template <class M>
std::int64_t NumberOf(const M& m) {
    if constexpr (std::is_enum_v<M>)
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<M>>(m));
    else
        return static_cast<std::int64_t>(m);
}

template <class M>
void SetNumberOf(M& m, std::int64_t v) {
    if constexpr (std::is_enum_v<M>)
        m = static_cast<M>(static_cast<std::underlying_type_t<M>>(v));
    else if constexpr (std::is_same_v<M, bool>)
        m = v != 0;
    else
        m = static_cast<M>(v);
}

}  // namespace detail

// Calls fn(name, value) for each numeric member, in table order (a member bound to two field numbers
// is visited for each).
template <Record T, class Fn>
void ForEachNumber(const T& obj, Fn&& fn) {
    std::apply(
        [&](const auto&... f) {
            (
                [&](const auto& field) {
                    using F = std::decay_t<decltype(field)>;
                    if constexpr (detail::IsNumericMember<typename F::Type>)
                        fn(field.Name, detail::NumberOf(obj.*(F::Member)));
                }(f),
                ...);
        },
        detail::FieldTable<T>::Value.Items);
}

// The numeric member called name, as int64; false when the record has no numeric member of that name.
template <Record T>
bool GetNumber(const T& obj, std::string_view name, std::int64_t& out) {
    bool found = false;
    std::apply(
        [&](const auto&... f) {
            (void)(([&](const auto& field) {
                       using F = std::decay_t<decltype(field)>;
                       if constexpr (detail::IsNumericMember<typename F::Type>) {
                           if (field.Name != name) return false;
                           out = detail::NumberOf(obj.*(F::Member));
                           return found = true;
                       } else {
                           return false;
                       }
                   }(f)) ||
                   ...);
        },
        detail::FieldTable<T>::Value.Items);
    return found;
}

// Sets the numeric member called name (converted to its type: int32 members wrap like a C# cast).
template <Record T>
bool SetNumber(T& obj, std::string_view name, std::int64_t value) {
    bool found = false;
    std::apply(
        [&](const auto&... f) {
            (void)(([&](const auto& field) {
                       using F = std::decay_t<decltype(field)>;
                       if constexpr (detail::IsNumericMember<typename F::Type>) {
                           if (field.Name != name) return false;
                           detail::SetNumberOf(obj.*(F::Member), value);
                           return found = true;
                       } else {
                           return false;
                       }
                   }(f)) ||
                   ...);
        },
        detail::FieldTable<T>::Value.Items);
    return found;
}

// Whether T has a numeric member called name.
template <Record T>
bool HasNumber(std::string_view name) {
    bool found = false;
    std::apply(
        [&](const auto&... f) {
            ((found = found ||
                      (detail::IsNumericMember<typename std::decay_t<decltype(f)>::Type> && f.Name == name)),
             ...);
        },
        detail::FieldTable<T>::Value.Items);
    return found;
}

}  // namespace engine::proto
