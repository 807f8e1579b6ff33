#pragma once
// Field tables of wire records: one line per field, typed at compile time. This header is light on
// purpose (no codec, no JSON, no protozero) so that record headers can include it. The codec lives
// in engine/proto/Codec.h, JSON in engine/proto/Json.h, by-name access in engine/proto/Access.h.
//
//   struct UserAttrib {
//       std::string Avatar;
//       int32_t Level = 0;
//       static constexpr auto ProtoFields() {
//           using namespace engine::proto;
//           return Fields(Field<&UserAttrib::Avatar>(1),
//                         Field<&UserAttrib::Level>(6));
//       }
//   };
//
// The member's name (JSON key, by-name access) is taken from the member pointer; pass a second
// argument to name it otherwise. See engine/proto/README.md for the wire rules.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/proto/OrderedMap.h"

namespace engine::proto {

// Wire kind of a scalar. Auto deduces it from the member's (or element's) C++ type; an explicit kind
// overrides it (Bytes for a std::string holding binary data, Int64 for a wider varint, ...). The game
// uses no sint/fixed integer kinds: a negative int32 is the ten-byte varint.
enum class Kind : std::uint8_t {
    Auto,
    Int32,
    Int64,
    UInt32,
    UInt64,
    Bool,
    Float,
    Double,
    Enum,
    String,
    Bytes
};

namespace detail {

constexpr std::string_view AfterLast(std::string_view s, std::string_view sep) {
    auto pos = s.rfind(sep);
    return pos == std::string_view::npos ? s : s.substr(pos + sep.size());
}

// "[with auto P = &Ns::Rec::Member; ...]" (g++) or "[P = &Ns::Rec::Member]" (clang) -> "Member".
template <auto P>
constexpr std::string_view MemberName() {
    std::string_view s = __PRETTY_FUNCTION__;
    s = s.substr(s.find("P = ") + 4);
    s = s.substr(0, s.find_first_of(";]"));
    return AfterLast(s, "::");
}

// Qualified type name, e.g. "Data::EventPlayEffect".
template <class T>
constexpr std::string_view TypeName() {
    std::string_view s = __PRETTY_FUNCTION__;
    s = s.substr(s.find("T = ") + 4);
    return s.substr(0, s.find_first_of(";]"));
}

template <class T>
constexpr std::string_view ShortTypeName() {
    return AfterLast(TypeName<T>(), "::");
}

template <auto P>
struct MemberOf;
template <class C, class M, M C::*P>
struct MemberOf<P> {
    using Class = C;
    using Type = M;
};

struct NoOmit {
    friend constexpr bool operator==(NoOmit, NoOmit) { return true; }
};

template <class T>
using OmitType = std::conditional_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, T, NoOmit>;

}  // namespace detail

template <auto P, Kind K>
struct FieldDef {
    using Class = typename detail::MemberOf<P>::Class;
    using Type = typename detail::MemberOf<P>::Type;
    using Omitted = detail::OmitType<Type>;
    static constexpr auto Member = P;
    static constexpr Kind ScalarKind = K;

    std::uint32_t Number = 0;
    std::string_view Name;
    bool HasOmit = false;
    Omitted OmitValue{};

    // A writer leaves this member out when it holds value (instead of when it is zero/false); a zero
    // is then written. The action records use this for their "(omitted)" defaults.
    constexpr FieldDef Omit(Omitted value) const {
        static_assert(!std::is_same_v<Omitted, detail::NoOmit>, "Omit() is for scalar members only");
        FieldDef copy = *this;
        copy.HasOmit = true;
        copy.OmitValue = value;
        return copy;
    }
};

// One field of a table: number, member (as template argument), optional JSON/by-name name.
template <auto P, Kind K = Kind::Auto>
constexpr FieldDef<P, K> Field(std::uint32_t number, std::string_view name = detail::MemberName<P>()) {
    return FieldDef<P, K>{number, name};
}

template <class... F>
struct FieldList {
    std::tuple<F...> Items;
    static constexpr std::size_t Size = sizeof...(F);
};

template <class... F>
constexpr FieldList<F...> Fields(F... fields) {
    return FieldList<F...>{std::tuple<F...>{fields...}};
}

// Polymorphic members: the base declares its subtypes through an ADL function found beside it, written
// after the subtypes are complete:
//   constexpr auto ProtoSubtypes(const EventData*) {
//       return engine::proto::Subtypes(engine::proto::Subtype<EventPlayEffect>(1), ...);
//   }
template <class S>
struct SubtypeDef {
    using Type = S;
    std::uint32_t Number = 0;
    std::string_view Name;
};

template <class S>
constexpr SubtypeDef<S> Subtype(std::uint32_t number, std::string_view name = detail::ShortTypeName<S>()) {
    return SubtypeDef<S>{number, name};
}

template <class... S>
struct SubtypeList {
    std::tuple<S...> Items;
    static constexpr std::size_t Size = sizeof...(S);
};

template <class... S>
constexpr SubtypeList<S...> Subtypes(S... subtypes) {
    return SubtypeList<S...>{std::tuple<S...>{subtypes...}};
}

// ---- classification of member types -------------------------------------------------------------

// A record has a field table: a static member function ProtoFields(), or a free function
// ProtoFields(const T*) found by ADL (for types that cannot be changed).
template <class T>
concept Record = requires {
    T::ProtoFields();
}
|| requires(const T* p) {
    ProtoFields(p);
};

template <class T>
concept PolymorphicBase = requires(const T* p) {
    ProtoSubtypes(p);
};

namespace detail {

template <class T>
constexpr auto GetFields() {
    if constexpr (requires { T::ProtoFields(); })
        return T::ProtoFields();
    else
        return ProtoFields(static_cast<const T*>(nullptr));
}

template <class T>
constexpr auto GetSubtypes() {
    return ProtoSubtypes(static_cast<const T*>(nullptr));
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

template <class T>
constexpr bool IsByteVector = false;
template <class A>
constexpr bool IsByteVector<std::vector<std::uint8_t, A>> = true;
template <class A>
constexpr bool IsByteVector<std::vector<std::byte, A>> = true;
template <class A>
constexpr bool IsByteVector<std::vector<char, A>> = true;

// Maps: OrderedMap (insertion order, recommended), std::map (key order), std::vector<std::pair<K,V>>.
template <class T>
struct MapTraits {
    static constexpr bool Value = false;
};
template <class K, class V>
struct MapTraits<OrderedMap<K, V>> {
    static constexpr bool Value = true;
    using Key = K;
    using Mapped = V;
};
template <class K, class V, class C, class A>
struct MapTraits<std::map<K, V, C, A>> {
    static constexpr bool Value = true;
    using Key = K;
    using Mapped = V;
};
template <class K, class V, class A>
struct MapTraits<std::vector<std::pair<K, V>, A>> {
    static constexpr bool Value = true;
    using Key = K;
    using Mapped = V;
};

// Pointer-like holders of a record: null means "not written".
template <class T>
struct Holder {
    static constexpr bool Value = false;
};
template <class T>
struct Holder<std::shared_ptr<T>> {
    static constexpr bool Value = true;
    using Type = T;
    template <class S>
    static std::shared_ptr<T> Make() {
        return std::make_shared<S>();
    }
};
template <class T, class D>
struct Holder<std::unique_ptr<T, D>> {
    static constexpr bool Value = true;
    using Type = T;
    template <class S>
    static std::unique_ptr<T, D> Make() {
        return std::unique_ptr<T, D>(new S());
    }
};
template <class T>
struct Holder<std::optional<T>> {
    static constexpr bool Value = true;
    using Type = T;
    template <class S>
    static std::optional<T> Make() {
        return std::optional<T>(std::in_place);
    }
};

template <class M>
constexpr bool IsMapMember = MapTraits<M>::Value;
template <class M>
constexpr bool IsRepeatedMember = IsVector<M>::value && !IsByteVector<M> && !IsMapMember<M>;

// How one value (a singular member, a list element or a map key/value) travels.
enum class Shape { Scalar, Record, Nullable, Polymorphic };

template <class V>
constexpr Shape ShapeOf() {
    if constexpr (Holder<V>::Value) {
        using T = typename Holder<V>::Type;
        if constexpr (PolymorphicBase<T>) {
            static_assert(!std::is_same_v<V, std::optional<T>>, "polymorphic members need a pointer holder");
            return Shape::Polymorphic;
        } else {
            static_assert(Record<T>, "a pointer member must hold a record with a field table");
            return Shape::Nullable;
        }
    } else if constexpr (Record<V>) {
        return Shape::Record;
    } else {
        return Shape::Scalar;
    }
}

template <class V, Kind K>
constexpr Kind ScalarKindOf() {
    if constexpr (K != Kind::Auto) {
        return K;
    } else if constexpr (std::is_same_v<V, bool>) {
        return Kind::Bool;
    } else if constexpr (std::is_enum_v<V>) {
        return Kind::Enum;
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        return sizeof(V) <= 4 ? Kind::Int32 : Kind::Int64;
    } else if constexpr (std::is_integral_v<V>) {
        return sizeof(V) <= 4 ? Kind::UInt32 : Kind::UInt64;
    } else if constexpr (std::is_same_v<V, float>) {
        return Kind::Float;
    } else if constexpr (std::is_same_v<V, double>) {
        return Kind::Double;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return Kind::String;
    } else if constexpr (IsByteVector<V>) {
        return Kind::Bytes;
    } else {
        static_assert(sizeof(V) == 0,
                      "member type has no wire kind: give the record a field table or a kind");
        return Kind::Auto;
    }
}

// The element type of a member: the list element for a list, the member itself otherwise.
template <class M>
struct ElementOf {
    using Type = M;
};
template <class M>
requires IsRepeatedMember<M>
struct ElementOf<M> {
    using Type = typename M::value_type;
};

// Sets a map entry: replaces the value of a key already present (keeping its place), else appends.
template <class M, class K, class V>
void MapAssign(M& m, K&& key, V&& value) {
    if constexpr (IsVector<M>::value) {
        for (auto& entry : m)
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        m.emplace_back(std::move(key), std::move(value));
    } else if constexpr (requires { m.insert_or_assign(std::move(key), std::move(value)); }) {
        m.insert_or_assign(std::move(key), std::move(value));
    } else {
        m.InsertOrAssign(std::move(key), std::move(value));
    }
}

// Field-table checks done once per record type.
template <class List>
constexpr bool NumbersValid(const List& list) {
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
            const std::array<std::uint32_t, sizeof...(f)> numbers{f.Number...};
            for (std::size_t i = 0; i < sizeof...(f); ++i) {
                if (numbers[i] == 0 || numbers[i] > 536870911u ||
                    (numbers[i] >= 19000 && numbers[i] <= 19999))
                    ok = false;
                for (std::size_t j = 0; j < i; ++j)
                    if (numbers[i] == numbers[j]) ok = false;
            }
        },
        list.Items);
    return ok;
}

template <class T>
struct FieldTable {
    static constexpr auto Value = GetFields<T>();
    static_assert(decltype(Value)::Size == 0 || NumbersValid(Value),
                  "field numbers must be unique, in 1..2^29-1 and outside 19000..19999");
};

template <class T>
struct SubtypeTable {
    static constexpr auto Value = GetSubtypes<T>();
    static_assert(NumbersValid(Value), "subtype numbers must be unique and valid field numbers");
};

}  // namespace detail
}  // namespace engine::proto
