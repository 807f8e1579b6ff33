#pragma once
// Encoding in two passes: the size pass measures the record and notes the length of every embedded
// message in the order it meets them; the output is then sized once and the write pass fills it
// front to back, taking the lengths in the same order. Nothing is moved or grown while writing.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/proto/Fields.h"
#include "engine/proto/detail/FieldOrder.h"
#include "engine/proto/detail/Wire.h"

namespace engine::proto::detail {

constexpr std::size_t VarintSize(std::uint64_t v) {
    return (static_cast<std::size_t>(std::bit_width(v | 1u)) * 9 + 64) / 64;
}

// A field's tag as bytes, made at compile time.
struct TagBytes {
    char Bytes[5] = {};
    std::size_t Size = 0;
};

constexpr TagBytes MakeTag(std::uint32_t number, WireType wt) {
    TagBytes t;
    std::uint64_t v = (static_cast<std::uint64_t>(number) << 3) | wt;
    while (v >= 0x80u) {
        t.Bytes[t.Size++] = static_cast<char>(v | 0x80u);
        v >>= 7;
    }
    t.Bytes[t.Size++] = static_cast<char>(v);
    return t;
}

template <std::uint32_t No, WireType Wt>
inline constexpr TagBytes kTag = MakeTag(No, Wt);

// Lengths of the embedded messages in visiting order. Small records keep them on the stack; a list
// of records makes room for all of its elements at once.
class SizeCache {
public:
    SizeCache() = default;
    SizeCache(const SizeCache&) = delete;
    SizeCache& operator=(const SizeCache&) = delete;

    [[gnu::always_inline]] std::size_t Open() {
        if (mCount == mCapacity) [[unlikely]]
            Grow(mCount + 1);
        return mCount++;
    }
    [[gnu::always_inline]] void Close(std::size_t slot, std::size_t size) { mData[slot] = size; }
    // At least n more messages follow (a list of records).
    void Expect(std::size_t n) {
        if (mCapacity - mCount < n) Grow(mCount + n);
    }
    [[gnu::always_inline]] std::size_t Next() { return mData[mRead++]; }

private:
    [[gnu::noinline]] void Grow(std::size_t need) {
        const std::size_t capacity = std::max(need, 2 * mCapacity);
        auto bigger =
            std::make_unique_for_overwrite<std::size_t[]>(capacity);  // every slot is set before read
        std::copy(mData, mData + mCount, bigger.get());
        mHeap = std::move(bigger);
        mData = mHeap.get();
        mCapacity = capacity;
    }

    static constexpr std::size_t kInline = 16;
    std::size_t mInline[kInline];
    std::unique_ptr<std::size_t[]> mHeap;
    std::size_t* mData = mInline;
    std::size_t mCapacity = kInline;
    std::size_t mCount = 0;
    std::size_t mRead = 0;
};

// Grows s to n chars without zero-filling the new ones (the encoder overwrites them); n >= s.size().
char* GrowUninitialised(std::string& s, std::size_t n);

// The write cursor over the buffer the size pass measured. The buffer ends in kSlack spare bytes, so
// a short value may be stored as one 8-byte word: the bytes past the value are overwritten by the
// next write, or cut off with the slack.
struct Out {
    static constexpr std::size_t kSlack = 8;
    char* P;
    SizeCache& Sizes;

    // Each writer reads P once and sets it once: between, the stores go through a local pointer, so
    // the compiler need not reload P after every byte (a char store may alias anything).
    template <std::uint32_t No, WireType Wt>
    void Tag() {
        constexpr const TagBytes& tag = kTag<No, Wt>;
        char* p = P;
        std::memcpy(p, tag.Bytes, tag.Size);
        P = p + tag.Size;
    }
    void Word(std::uint64_t word, std::size_t length) {
        char* p = P;
        std::memcpy(p, &word, 8);
        P = p + length;
    }
    [[gnu::always_inline]] void Varint(std::uint64_t v) {
        char* p = P;
        if (v < 0x80u) {
            *p = static_cast<char>(v);
            P = p + 1;
        } else if (v < (std::uint64_t{1} << 14)) {
            const auto two = static_cast<std::uint16_t>((v & 0x7Fu) | 0x80u | (v >> 7) << 8);
            std::memcpy(p, &two, 2);
            P = p + 2;
        } else if (v < (std::uint64_t{1} << 21)) {
            const auto three = static_cast<std::uint32_t>((v & 0x7Fu) | ((v << 1) & 0x7F00u) |
                                                          ((v << 2) & 0x7F0000u) | 0x8080u);
            std::memcpy(p, &three, 4);
            P = p + 3;
        } else {
            WideVarint(v);
        }
    }
    [[gnu::always_inline]] void WideVarint(std::uint64_t v) {
        char* p = P;
        if (v < (std::uint64_t{1} << 56)) {
            const std::size_t length = VarintSize(v);
            const std::uint64_t word = Spread(v) | (0x8080808080808080u >> (8 * (9 - length)));
            std::memcpy(p, &word, 8);
            P = p + length;
        } else {
            // Nine or ten bytes (large int64s, negative int32s): eight full bytes, then the top bits.
            const std::uint64_t word = Spread(v) | 0x8080808080808080u;
            const std::uint64_t top = v >> 56;
            const std::uint64_t tail = top < 0x80u ? top : (top | 0x100u);
            std::memcpy(p, &word, 8);
            std::memcpy(p + 8, &tail, 8);
            P = p + 9 + (top >= 0x80u);
        }
    }
    // The low 56 bits, seven to a byte (continuation bits clear): halved into 32-bit lanes, those
    // into 16-bit lanes, those into bytes.
    static std::uint64_t Spread(std::uint64_t v) {
        std::uint64_t spread = (v & 0xFFFFFFFu) | ((v & 0xFFFFFFF0000000u) << 4);
        spread = (spread & 0x00003FFF00003FFFu) | ((spread & 0x0FFFC0000FFFC000u) << 2);
        return (spread & 0x007F007F007F007Fu) | ((spread & 0x3F803F803F803F80u) << 1);
    }
    template <class U>
    void Fixed(U bits) {
        char* p = P;
        std::memcpy(p, &bits, sizeof bits);
        P = p + sizeof bits;
    }
    // Short strings are copied by two overlapping moves instead of a call to memcpy.
    [[gnu::always_inline]] void Raw(const void* data, std::size_t n) {
        const char* s = static_cast<const char*>(data);
        char* p = P;
        if (n <= 16) {
            if (n >= 8) {
                std::uint64_t head, tail;
                std::memcpy(&head, s, 8);
                std::memcpy(&tail, s + n - 8, 8);
                std::memcpy(p, &head, 8);
                std::memcpy(p + n - 8, &tail, 8);
            } else if (n >= 4) {
                std::uint32_t head, tail;
                std::memcpy(&head, s, 4);
                std::memcpy(&tail, s + n - 4, 4);
                std::memcpy(p, &head, 4);
                std::memcpy(p + n - 4, &tail, 4);
            } else if (n != 0) {
                const char first = s[0], middle = s[n / 2], last = s[n - 1];
                p[0] = first;
                p[n / 2] = middle;
                p[n - 1] = last;
            }
        } else {
            std::memcpy(p, s, n);
        }
        P = p + n;
    }
};

template <class T>
std::size_t SizeMessage(const T& v, SizeCache& sizes);
template <class T>
void WriteMessage(Out& out, const T& v);

// ---- scalars -------------------------------------------------------------------------------------

template <class V>
std::int64_t ToInt64(const V& v) {
    if constexpr (std::is_enum_v<V>)
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<V>>(v));
    else
        return static_cast<std::int64_t>(v);
}

template <class V>
std::uint64_t ToUInt64(const V& v) {
    if constexpr (std::is_enum_v<V>)
        return static_cast<std::uint64_t>(static_cast<std::underlying_type_t<V>>(v));
    else
        return static_cast<std::uint64_t>(v);
}

// The varint of a scalar of a varint kind; a negative int32 is sign-extended to ten bytes.
template <class V, Kind K>
std::uint64_t VarintOf(const V& v) {
    constexpr Kind k = ScalarKindOf<V, K>();
    if constexpr (k == Kind::Int32 || k == Kind::Enum)
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(ToInt64(v))));
    else if constexpr (k == Kind::Int64)
        return static_cast<std::uint64_t>(ToInt64(v));
    else if constexpr (k == Kind::UInt32)
        return static_cast<std::uint32_t>(ToUInt64(v));
    else if constexpr (k == Kind::UInt64)
        return ToUInt64(v);
    else
        return v ? 1u : 0u;
}

template <class V, Kind K>
bool ScalarIsZero(const V& v) {
    constexpr Kind k = ScalarKindOf<V, K>();
    if constexpr (k == Kind::String || k == Kind::Bytes)
        return v.empty();
    else
        return v == V{};
}

// Bytes of the value after its tag.
template <class V, Kind K>
[[gnu::always_inline]] inline std::size_t ScalarSize(const V& v) {
    constexpr WireType wire = ScalarWire<V, K>();
    if constexpr (wire == kFixed32)
        return 4;
    else if constexpr (wire == kFixed64)
        return 8;
    else if constexpr (wire == kLen)
        return VarintSize(v.size()) + v.size();
    else
        return VarintSize(VarintOf<V, K>(v));
}

template <class V, Kind K>
[[gnu::always_inline]] inline void WriteScalar(Out& out, const V& v) {
    constexpr Kind k = ScalarKindOf<V, K>();
    if constexpr (k == Kind::Float) {
        out.Fixed(std::bit_cast<std::uint32_t>(static_cast<float>(v)));
    } else if constexpr (k == Kind::Double) {
        out.Fixed(std::bit_cast<std::uint64_t>(static_cast<double>(v)));
    } else if constexpr (k == Kind::String || k == Kind::Bytes) {
        out.Varint(v.size());
        out.Raw(v.data(), v.size());
    } else {
        out.Varint(VarintOf<V, K>(v));
    }
}

// ---- records too short to need a cached length ----------------------------------------------------

// A record whose fields are all scalars of bounded width (or such records held by value) may be short
// enough never to reach 128 bytes: its one-byte length is then written after its body, and neither
// pass touches the size cache for it.
inline constexpr std::size_t kUnbounded = SIZE_MAX;

template <class T>
constexpr std::size_t MaxBodySize();

template <class V, Kind K>
constexpr std::size_t MaxValueSize() {
    constexpr Shape s = ShapeOf<V>();
    if constexpr (s == Shape::Scalar) {
        constexpr Kind k = ScalarKindOf<V, K>();
        if constexpr (k == Kind::String || k == Kind::Bytes)
            return kUnbounded;
        else if constexpr (k == Kind::Float)
            return 4;
        else if constexpr (k == Kind::Double)
            return 8;
        else if constexpr (k == Kind::Bool)
            return 1;
        else if constexpr (k == Kind::UInt32)
            return 5;
        else
            return 10;
    } else if constexpr (s == Shape::Record) {
        constexpr std::size_t body = MaxBodySize<V>();
        return body == kUnbounded ? kUnbounded : VarintSize(body) + body;
    } else {
        return kUnbounded;  // a pointer may lead back to its own record
    }
}

template <class T>
constexpr std::size_t MaxBodySize() {
    return std::apply(
        [](const auto&... f) {
            std::size_t total = 0;
            (
                [&](const auto& field) {
                    using F = std::remove_cvref_t<decltype(field)>;
                    using M = typename F::Type;
                    std::size_t value = kUnbounded;
                    if constexpr (!IsMapMember<M> && !IsRepeatedMember<M>)
                        value = MaxValueSize<M, F::ScalarKind>();
                    if (value == kUnbounded || total == kUnbounded)
                        total = kUnbounded;
                    else
                        total += MakeTag(field.Number, kVarint).Size + value;
                }(f),
                ...);
            return total;
        },
        FieldTable<T>::Value.Items);
}

template <class T>
inline constexpr bool kShortBody = MaxBodySize<T>() < 0x80u;

// ---- one occurrence of a field -------------------------------------------------------------------

// Size (tag included) and writing of one value as field No. Scalars and records are written as
// they are; null holders and polymorphic objects of a subtype missing from the table are not.
template <std::uint32_t No, class V, Kind K>
struct FieldIO {
    static constexpr Shape S = ShapeOf<V>();

    [[gnu::always_inline]] static std::size_t Size(const V& v, SizeCache& sizes) {
        if constexpr (S == Shape::Scalar) {
            return kTag<No, ScalarWire<V, K>()>.Size + ScalarSize<V, K>(v);
        } else if constexpr (S == Shape::Record) {
            return NestedSize<No>(v, sizes);
        } else if constexpr (S == Shape::Nullable) {
            return v ? NestedSize<No>(*v, sizes) : 0;
        } else {
            return v ? SizePolymorphic(*v, sizes) : 0;
        }
    }

    [[gnu::always_inline]] static void Write(Out& out, const V& v) {
        if constexpr (S == Shape::Scalar) {
            out.Tag<No, ScalarWire<V, K>()>();
            WriteScalar<V, K>(out, v);
        } else if constexpr (S == Shape::Record) {
            WriteNested<No>(out, v);
        } else if constexpr (S == Shape::Nullable) {
            if (v) WriteNested<No>(out, *v);
        } else {
            if (v) WritePolymorphic(out, *v);
        }
    }

public:
    template <std::uint32_t N, class T>
    static std::size_t NestedSize(const T& v, SizeCache& sizes) {
        if constexpr (kShortBody<T>) {
            return kTag<N, kLen>.Size + 1 + SizeMessage(v, sizes);
        } else {
            std::size_t slot = sizes.Open();
            std::size_t body = SizeMessage(v, sizes);
            sizes.Close(slot, body);
            return kTag<N, kLen>.Size + VarintSize(body) + body;
        }
    }
    template <std::uint32_t N, class T>
    static void WriteNested(Out& out, const T& v) {
        out.Tag<N, kLen>();
        if constexpr (kShortBody<T>) {
            char* length = out.P++;
            WriteMessage(out, v);
            *length = static_cast<char>(out.P - length - 1);
        } else {
            out.Varint(out.Sizes.Next());
            WriteMessage(out, v);
        }
    }

private:
    // The base message holds exactly one field: the subtype's number, the subtype's own fields inside.
    template <class B>
    static std::size_t SizePolymorphic(const B& obj, SizeCache& sizes) {
        static_assert(std::is_polymorphic_v<B>, "a polymorphic base needs a virtual member");
        std::size_t size = 0;
        std::apply(
            [&](const auto&... sub) {
                (void)((typeid(obj) == typeid(typename std::decay_t<decltype(sub)>::Type) &&
                        (size = SizeAs<std::decay_t<decltype(sub)>>(obj, sizes), true)) ||
                       ...);
            },
            SubtypeTable<B>::Value.Items);
        return size;
    }

    template <class Def, class B>
    static std::size_t SizeAs(const B& obj, SizeCache& sizes) {
        constexpr std::uint32_t subNo = SubtypeNumber<Def, B>();
        std::size_t slot = sizes.Open();
        std::size_t body = NestedSize<subNo>(static_cast<const typename Def::Type&>(obj), sizes);
        sizes.Close(slot, body);
        return kTag<No, kLen>.Size + VarintSize(body) + body;
    }

    template <class B>
    static void WritePolymorphic(Out& out, const B& obj) {
        std::apply(
            [&](const auto&... sub) {
                (void)((typeid(obj) == typeid(typename std::decay_t<decltype(sub)>::Type) &&
                        (WriteAs<std::decay_t<decltype(sub)>>(out, obj), true)) ||
                       ...);
            },
            SubtypeTable<B>::Value.Items);
    }

    template <class Def, class B>
    static void WriteAs(Out& out, const B& obj) {
        constexpr std::uint32_t subNo = SubtypeNumber<Def, B>();
        out.Tag<No, kLen>();
        out.Varint(out.Sizes.Next());
        WriteNested<subNo>(out, static_cast<const typename Def::Type&>(obj));
    }

    // The number the base's table gives the subtype of Def.
    template <class Def, class B>
    static constexpr std::uint32_t SubtypeNumber() {
        std::uint32_t number = 0;
        std::apply(
            [&](const auto&... sub) {
                (void)((std::is_same_v<std::decay_t<decltype(sub)>, Def> && ((number = sub.Number), true)) ||
                       ...);
            },
            SubtypeTable<B>::Value.Items);
        return number;
    }
};

// Whether a singular member (or a map key or value) holding v is left out.
template <class V, Kind K>
bool IsEmpty(const V& v) {
    constexpr Shape s = ShapeOf<V>();
    if constexpr (s == Shape::Scalar)
        return ScalarIsZero<V, K>(v);
    else if constexpr (s == Shape::Record)
        return false;  // a record held by value is never null: always written
    else
        return !v;
}

// ---- fields --------------------------------------------------------------------------------------

// An empty string whose member defaults to another text is written as "": left out, a reader would
// bring the default back. A member that defaults to "" is left out when empty.
template <class F, class M>
bool EmptyDiffersFromDefault(const M& m) {
    using C = typename F::Class;
    if constexpr (std::is_same_v<M, std::string> && std::is_default_constructible_v<C>) {
        static const C kDefaults{};
        return m.empty() && !(kDefaults.*(F::Member)).empty();
    } else {
        return false;
    }
}

// Field I of T's table, as compile-time constants.
template <class T, std::size_t I>
struct FieldAt {
    static constexpr const auto& Def = std::get<I>(FieldTable<T>::Value.Items);
    using F = std::remove_cvref_t<decltype(Def)>;
    using M = typename F::Type;
    static constexpr Kind K = F::ScalarKind;
    static constexpr std::uint32_t No = Def.Number;
    static const M& Of(const T& obj) { return obj.*(F::Member); }
};

// Outer: the field belongs to the outermost record, whose own length is never written, so the
// measure may be an upper bound there.
template <class T, std::size_t I, bool Outer>
[[gnu::always_inline]] inline std::size_t SizeField(const T& obj, SizeCache& sizes) {
    using A = FieldAt<T, I>;
    using M = typename A::M;
    constexpr Kind K = A::K;
    constexpr std::uint32_t No = A::No;
    const M& m = A::Of(obj);
    if constexpr (IsMapMember<M>) {
        using Key = typename MapTraits<M>::Key;
        using Mapped = typename MapTraits<M>::Mapped;
        std::size_t size = 0;
        for (const auto& entry : m) {
            std::size_t slot = sizes.Open();
            std::size_t body = 0;
            if (!IsEmpty<Key, Kind::Auto>(entry.first))
                body += FieldIO<1, Key, Kind::Auto>::Size(entry.first, sizes);
            if (!IsEmpty<Mapped, K>(entry.second)) body += FieldIO<2, Mapped, K>::Size(entry.second, sizes);
            sizes.Close(slot, body);
            size += kTag<No, kLen>.Size + VarintSize(body) + body;
        }
        return size;
    } else if constexpr (IsRepeatedMember<M>) {
        using E = typename M::value_type;
        if constexpr (ShapeOf<E>() == Shape::Scalar) {
            constexpr WireType wire = ScalarWire<E, K>();
            constexpr std::size_t tag = kTag<No, wire>.Size;
            constexpr Kind k = ScalarKindOf<E, K>();
            if constexpr (wire == kFixed32 || wire == kFixed64) {
                return m.size() * (tag + (wire == kFixed32 ? 4 : 8));
            } else if constexpr (Outer && (k == Kind::Int64 || k == Kind::UInt64)) {
                // Ten bytes at most: a long list of wide varints is then read once, not twice.
                return m.size() * (tag + 10);
            } else if constexpr (ScalarKindOf<E, K>() == Kind::Int32 && std::is_same_v<E, std::int32_t>) {
                // Comparisons instead of a bit scan, summed in 32-bit lanes, so the loop vectorises.
                std::size_t size = m.size() * tag;
                const std::int32_t* e = m.data();
                for (std::size_t i = 0, n = m.size(); i < n;) {
                    const std::size_t end = std::min(n, i + (std::size_t{1} << 28));  // ten bytes at most
                    std::uint32_t lanes = 0;
                    for (; i < end; ++i)
                        lanes += 1u + (e[i] >= (1 << 7)) + (e[i] >= (1 << 14)) + (e[i] >= (1 << 21)) +
                                 (e[i] >= (1 << 28)) + (e[i] < 0 ? 9u : 0u);
                    size += lanes;
                }
                return size;
            } else {
                std::size_t size = m.size() * tag;
                for (const E& e : m) size += ScalarSize<E, K>(e);
                return size;
            }
        } else {
            if constexpr (ShapeOf<E>() != Shape::Scalar) sizes.Expect(m.size());
            std::size_t size = 0;
            for (const E& e : m) size += FieldIO<No, E, K>::Size(e, sizes);  // never packed
            return size;
        }
    } else {
        if constexpr (A::Def.HasOmit) {
            if (m == A::Def.OmitValue) return 0;
        } else {
            if (IsEmpty<M, K>(m) && !EmptyDiffersFromDefault<typename A::F>(m)) return 0;
        }
        return FieldIO<No, M, K>::Size(m, sizes);
    }
}

// Elements of a repeated 32-bit field with a one-byte tag, five bytes each. Eight of them are
// forty bytes: five whole words built in registers, so each byte is stored once.
template <class E>
void WriteFixed32Run(Out& to, std::uint64_t tag, const E* e, std::size_t n) {
    Out out{to.P, to.Sizes};  // a cursor in a register through the loop
    auto bits = [e](std::size_t k) {
        return std::uint64_t{std::bit_cast<std::uint32_t>(static_cast<float>(e[k]))};
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t f0 = bits(i), f1 = bits(i + 1), f2 = bits(i + 2), f3 = bits(i + 3),
                            f4 = bits(i + 4), f5 = bits(i + 5), f6 = bits(i + 6), f7 = bits(i + 7);
        // Word by word: staged in an array, the words would be copied through the stack in 16-byte
        // loads that cannot take their data from the 8-byte stores just made.
        out.Word(tag | f0 << 8 | tag << 40 | f1 << 48, 8);
        out.Word(f1 >> 16 | tag << 16 | f2 << 24 | tag << 56, 8);
        out.Word(f3 | tag << 32 | f4 << 40, 8);
        out.Word(f4 >> 24 | tag << 8 | f5 << 16 | tag << 48 | f6 << 56, 8);
        out.Word(f6 >> 8 | tag << 24 | f7 << 32, 8);
    }
    for (; i < n; ++i) out.Word(tag | bits(i) << 8, 5);
    to.P = out.P;
}

template <class T, std::size_t I>
[[gnu::always_inline]] inline void WriteField(Out& out, const T& obj) {
    using A = FieldAt<T, I>;
    using M = typename A::M;
    constexpr Kind K = A::K;
    constexpr std::uint32_t No = A::No;
    const M& m = A::Of(obj);
    if constexpr (IsMapMember<M>) {
        using Key = typename MapTraits<M>::Key;
        using Mapped = typename MapTraits<M>::Mapped;
        for (const auto& entry : m) {
            out.Tag<No, kLen>();
            out.Varint(out.Sizes.Next());
            if (!IsEmpty<Key, Kind::Auto>(entry.first)) FieldIO<1, Key, Kind::Auto>::Write(out, entry.first);
            if (!IsEmpty<Mapped, K>(entry.second)) FieldIO<2, Mapped, K>::Write(out, entry.second);
        }
    } else if constexpr (IsRepeatedMember<M>) {
        using E = typename M::value_type;
        if constexpr (ShapeOf<E>() == Shape::Scalar) {
            constexpr WireType wire = ScalarWire<E, K>();
            if constexpr (wire == kFixed32 && kTag<No, wire>.Size == 1) {
                WriteFixed32Run(out, static_cast<unsigned char>(kTag<No, wire>.Bytes[0]), m.data(), m.size());
            } else {
                Out local{out.P, out.Sizes};  // a cursor in a register through the loop
                for (const E& e : m) {
                    local.Tag<No, wire>();
                    WriteScalar<E, K>(local, e);
                }
                out.P = local.P;
            }
        } else {
            for (const E& e : m) FieldIO<No, E, K>::Write(out, e);
        }
    } else {
        if constexpr (A::Def.HasOmit) {
            if (m == A::Def.OmitValue) return;
        } else {
            if (IsEmpty<M, K>(m) && !EmptyDiffersFromDefault<typename A::F>(m)) return;
        }
        FieldIO<No, M, K>::Write(out, m);
    }
}

template <bool Outer, class T, std::size_t... I>
[[gnu::always_inline]] inline std::size_t SizeFields(const T& v, SizeCache& sizes,
                                                     std::index_sequence<I...>) {
    std::size_t size = 0;
    // A comma fold: the fields are measured in writing order, so the cached lengths line up.
    ((size += SizeField<T, WriteOrder<T>::Value[I], Outer>(v, sizes)), ...);
    (void)v, (void)sizes;
    return size;
}

template <class T, std::size_t... I>
[[gnu::always_inline]] inline void WriteFields(Out& out, const T& v, std::index_sequence<I...>) {
    (WriteField<T, WriteOrder<T>::Value[I]>(out, v), ...);
    (void)out, (void)v;
}

template <class T>
std::size_t SizeMessage(const T& v, SizeCache& sizes) {
    return SizeFields<false>(v, sizes, std::make_index_sequence<FieldIndex<T>::N>{});
}

// Room for the outermost record: its exact size, or more when it holds lists of wide varints.
template <class T>
std::size_t BoundMessage(const T& v, SizeCache& sizes) {
    return SizeFields<true>(v, sizes, std::make_index_sequence<FieldIndex<T>::N>{});
}

template <class T>
void WriteMessage(Out& out, const T& v) {
    Out local{out.P, out.Sizes};  // a cursor in a register while the record's own fields are written
    WriteFields(local, v, std::make_index_sequence<FieldIndex<T>::N>{});
    out.P = local.P;
}

}  // namespace engine::proto::detail
