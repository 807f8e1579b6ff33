/*
 * Turns records into protobuf bytes and back, driven by their compile-time field tables. Encoding
 * makes two passes over the value: one bounds the size, the next writes into a buffer grown to
 * that bound, which is then trimmed. Decoding loops over tags in DecodeMessage and goes through
 * DispatchField and DecodeField to ValueIO, which re-enters DecodeMessage for embedded messages
 * with a reader confined to their body. One DecodeContext follows the whole recursion with the
 * depth, the memory budget and the error. Values are decoded into the existing object, so lists
 * append and a repeated singular record merges.
 */
#pragma once
// Protocol Buffers encoding and decoding of records declared with engine/proto/Fields.h.
//
//   std::string bytes = engine::proto::Encode(attrib);
//   UserAttrib back;                        // constructor values first ...
//   auto result = engine::proto::Decode(bytes, back);   // ... then what the bytes carry
//   if (!result) log(result.Error);
//   UserAttrib copy = engine::proto::DeepCopy(attrib);  // encode, then decode into a new record
//
// Decode never throws and never trusts its input: truncation, bad lengths, wire-type mismatches,
// deep nesting and oversized input fail that one decode with an error naming the field path. The
// record may then be partly filled. Wire rules: engine/proto/README.md.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/proto/Fields.h"
#include "engine/proto/detail/Encoder.h"
#include "engine/proto/detail/FieldOrder.h"
#include "engine/proto/detail/Wire.h"

namespace engine::proto {

// The limits are inclusive: input of exactly MaxBytes (64 MiB by default) is accepted, and so is a
// message at depth MaxDepth. The top-level record is depth 0, a nested record or map entry adds
// one level, and a polymorphic member adds two, one for the wrapper and one for the subtype inside
// it.
struct DecodeOptions {
    std::size_t MaxBytes = std::size_t{64} << 20;  // larger input is refused outright
    int MaxDepth = 64;                             // nested messages (records, map entries, subtypes)
    std::size_t MaxMemory = std::size_t{1} << 30;  // estimated bytes of list elements and new records
};

// Error stays empty while Ok is true; Decode sets both on failure.
struct DecodeResult {
    bool Ok = true;
    std::string Error;  // "Record.Member(number).Member(number): what went wrong"
    explicit operator bool() const { return Ok; }
};

namespace detail {

// State of one Decode call, passed by reference through the recursion. A failure ends the whole
// decode, which is why several error returns leave Depth raised.
struct DecodeContext {
    int Depth = 0;
    int MaxDepth = 64;
    // Starts at zero, so a context whose budget was not set refuses any non-zero charge; Decode
    // fills it from the options.
    std::size_t MemoryLeft = 0;
    const char* What = nullptr;
    std::string Path;

    // Takes n bytes from the budget before the caller allocates them. Comparing first keeps the
    // unsigned subtraction from wrapping. Nothing is ever given back, so the budget limits the
    // total charged over the decode, not the peak. The contents of strings and byte vectors are
    // not charged; their lengths are bounded by the input itself.
    bool Charge(std::size_t n) {
        if (n > MemoryLeft) return false;
        MemoryLeft -= n;
        return true;
    }
};

// Callers return this result directly as their own failure, so it has to yield false.
bool Fail(DecodeContext& c, const char* what);
// Called while a failure unwinds, so the innermost member arrives first: a bad map value reports
// "value" and then the map's own member.
void AddPath(DecodeContext& c, std::string_view member, std::uint32_t number);
std::string FormatError(const DecodeContext& c, std::string_view record);

// Declared ahead because ReadNested calls it while its own definition depends, through
// DecodeField, on ReadNested.
template <class T>
bool DecodeMessage(Reader& r, T& out, DecodeContext& c);

// ---- scalars -------------------------------------------------------------------------------------

template <class V, class I>
V FromInt(I x) {
    // An enum goes through its underlying type first, so the integer is narrowed to that width
    // before it becomes the enum. Numbers without a named enumerator are kept as they are.
    if constexpr (std::is_enum_v<V>)
        return static_cast<V>(static_cast<std::underlying_type_t<V>>(x));
    else if constexpr (std::is_same_v<V, bool>)
        return x != 0;
    else
        return static_cast<V>(x);
}

// One value of wire type ScalarWire<V, K>() (already checked by the caller).
template <class V, Kind K>
bool ReadScalarValue(Reader& r, V& v, DecodeContext& c) {
    constexpr Kind k = ScalarKindOf<V, K>();
    // Only Len can fail here; the view it yields points into the input, so the bytes are copied
    // into the member and replace its old contents.
    if constexpr (k == Kind::String || k == Kind::Bytes) {
        std::string_view s;
        if (!r.Len(s)) return Fail(c, "length past the end");
        if constexpr (std::is_same_v<V, std::string>) {
            v.assign(s.data(), s.size());
        } else {
            using B = typename V::value_type;
            v.resize(s.size());
            // An empty vector may have a null data pointer, which memcpy must not receive even for
            // zero bytes.
            if (!s.empty()) std::memcpy(v.data(), s.data(), s.size());
            static_assert(sizeof(B) == 1);
        }
        return true;
    } else if constexpr (k == Kind::Float) {
        std::uint32_t bits;
        if (!r.Fixed32(bits)) return Fail(c, "truncated fixed32");
        // The bits are read as a float and then converted, so a member of another type can still
        // use the Float kind.
        v = static_cast<V>(std::bit_cast<float>(bits));
        return true;
    } else if constexpr (k == Kind::Double) {
        std::uint64_t bits;
        if (!r.Fixed64(bits)) return Fail(c, "truncated fixed64");
        v = static_cast<V>(std::bit_cast<double>(bits));
        return true;
    } else {
        // The varint is read at 64 bits and cut to the width of the kind afterwards. An int32 of
        // -1 arrives as ten bytes holding 2^64-1; the low 32 bits are all ones, which gives -1
        // again. Bits above the width are dropped without an error.
        std::uint64_t raw;
        if (!r.Varint(raw)) return Fail(c, "truncated or overlong varint");
        if constexpr (k == Kind::Int32 || k == Kind::Enum)
            v = FromInt<V>(static_cast<std::int32_t>(raw));
        else if constexpr (k == Kind::Int64)
            v = FromInt<V>(static_cast<std::int64_t>(raw));
        else if constexpr (k == Kind::UInt32)
            v = FromInt<V>(static_cast<std::uint32_t>(raw));
        else if constexpr (k == Kind::UInt64)
            v = FromInt<V>(raw);
        else if constexpr (k == Kind::Bool)
            v = FromInt<V>(raw != 0 ? 1 : 0);
        return true;
    }
}

// ---- values of every shape -----------------------------------------------------------------------

template <class T>
bool ReadNested(Reader& r, std::uint32_t wt, T& out, DecodeContext& c) {
    // Reads a length-prefixed message into out, keeping whatever out already holds for absent
    // fields.
    if (wt != kLen) return Fail(c, "wire type mismatch (expected an embedded message)");
    std::string_view body;
    if (!r.Len(body)) return Fail(c, "length past the end");
    if (++c.Depth > c.MaxDepth) return Fail(c, "nesting deeper than the limit");
    // The sub-reader ends where the body ends, so a nested field cannot read into its parent's
    // data. r already stands after the body at this point.
    Reader sub{body.data(), body.data() + body.size()};
    bool ok = DecodeMessage(sub, out, c);
    --c.Depth;
    return ok;
}

// Reads one value according to its shape. Singular members, map keys and values, and the list
// elements that are not read as scalar runs or packed lists all come through here.
template <class V, Kind K>
struct ValueIO {
    static constexpr Shape S = ShapeOf<V>();
    // The lambda keeps ScalarWire from being instantiated for records and holders, which have no
    // scalar kind and would trip the static_assert in ScalarKindOf.
    static constexpr WireType Wire = [] {
        if constexpr (S == Shape::Scalar)
            return ScalarWire<V, K>();
        else
            return kLen;
    }();

    static bool Read(Reader& r, std::uint32_t wt, V& v, DecodeContext& c) {
        if constexpr (S == Shape::Scalar) {
            if (wt != Wire) return Fail(c, "wire type mismatch");
            return ReadScalarValue<V, K>(r, v, c);
        } else if constexpr (S == Shape::Record) {
            return ReadNested(r, wt, v, c);
        } else if constexpr (S == Shape::Nullable) {
            using T = typename Holder<V>::Type;
            if (wt != kLen) return Fail(c, "wire type mismatch (expected an embedded message)");
            // A record already held is kept and merged into. A new one is charged first, then
            // created even if the body is empty, so a present but empty message gives a non-null
            // holder.
            if (!v) {
                if (!c.Charge(sizeof(T))) return Fail(c, "decoded size over the memory cap");
                v = Holder<V>::template Make<T>();
            }
            return ReadNested(r, wt, *v, c);
        } else {
            return ReadPolymorphic(r, wt, v, c);
        }
    }

    // A polymorphic value is a wrapper message whose field number selects the subtype and whose
    // field body is the subtype's record. With EventPlayEffect registered as 1, field 1 of the
    // wrapper holds its members. An empty wrapper, or one with just unknown numbers, leaves v as
    // it was, so null stays null.
    static bool ReadPolymorphic(Reader& r, std::uint32_t wt, V& v, DecodeContext& c) {
        using B = typename Holder<V>::Type;
        constexpr auto& subs = SubtypeTable<B>::Value;
        if (wt != kLen) return Fail(c, "wire type mismatch (expected an embedded message)");
        std::string_view body;
        if (!r.Len(body)) return Fail(c, "length past the end");
        if (++c.Depth > c.MaxDepth) return Fail(c, "nesting deeper than the limit");
        Reader br{body.data(), body.data() + body.size()};
        while (!br.AtEnd()) {
            std::uint64_t tag;
            if (!br.Varint(tag)) return Fail(c, "truncated tag");
            std::uint64_t number = tag >> 3;
            std::uint32_t fieldWire = static_cast<std::uint32_t>(tag & 7u);
            bool matched = false;
            bool ok = true;
            // The fold turns the runtime number into a compile-time subtype. The parenthesised
            // comma expression ends in true whether or not the read worked, so || stops at the
            // match; the outcome travels in ok, and matched separates a failed read from an
            // unknown number.
            std::apply(
                [&](const auto&... sub) {
                    (void)((number == sub.Number &&
                            (matched = true,
                             ok =
                                 ReadSubtype<typename std::decay_t<decltype(sub)>::Type>(br, fieldWire, v, c),
                             !ok ? (AddPath(c, sub.Name, sub.Number), true) : true)) ||
                           ...);
                },
                subs.Items);
            if (!ok) return false;
            if (!matched && !br.Skip(fieldWire)) return Fail(c, "malformed unknown field");
        }
        --c.Depth;
        return true;
    }

    template <class Sub>
    static bool ReadSubtype(Reader& r, std::uint32_t wt, V& v, DecodeContext& c) {
        if (wt != kLen) return Fail(c, "wire type mismatch (expected an embedded message)");
        // The same dynamic type merges into the existing object; null or a different type builds a
        // new one, so the last subtype on the wire wins. The null test must come first, since
        // typeid on a dereferenced null pointer throws.
        if (v && typeid(*v) == typeid(Sub)) return ReadNested(r, wt, static_cast<Sub&>(*v), c);
        if (!c.Charge(sizeof(Sub))) return Fail(c, "decoded size over the memory cap");
        V made = Holder<V>::template Make<Sub>();
        bool ok = ReadNested(r, wt, static_cast<Sub&>(*made), c);
        // Assigned even when the read failed, so v then holds a partly filled object.
        v = std::move(made);
        return ok;
    }
};

// ---- fields --------------------------------------------------------------------------------------

template <class E, Kind K>
bool ReadPacked(Reader& r, std::vector<E>& out, DecodeContext& c) {
    // One length covers all the values, which follow one another without tags. They are appended,
    // so a field split into several packed blocks adds up to one list.
    std::string_view body;
    if (!r.Len(body)) return Fail(c, "length past the end");
    Reader pr{body.data(), body.data() + body.size()};
    constexpr WireType wire = ScalarWire<E, K>();
    if constexpr (wire == kFixed32 || wire == kFixed64) {
        constexpr std::size_t width = wire == kFixed32 ? 4 : 8;
        // The element count follows from the length, so the whole block is checked and charged
        // once. For floats, 12 bytes are 3 elements, while 10 bytes are refused because 10 % 4 is
        // 2.
        if (body.size() % width != 0) return Fail(c, "packed fixed-width list of a wrong length");
        if (!c.Charge(body.size() / width * sizeof(E))) return Fail(c, "decoded size over the memory cap");
        out.reserve(out.size() + body.size() / width);
    }
    while (!pr.AtEnd()) {
        // The number of varints is not known before they are decoded, so each one is charged as it
        // is reached.
        if constexpr (wire == kVarint)
            if (!c.Charge(sizeof(E))) return Fail(c, "decoded size over the memory cap");
        E value{};
        if (!ReadScalarValue<E, K>(pr, value, c)) return false;
        out.push_back(value);
    }
    return true;
}

// Whether the next field of r has this tag; if so r moves past it.
inline bool NextTagIs(Reader& r, const TagBytes& tag) {
    // Using <= demands at least one byte after the tag, since a value has to follow. A tag at the
    // very end is left in place for DecodeMessage, where reading its value reports the error.
    if (static_cast<std::size_t>(r.End - r.P) <= tag.Size) return false;
    // A one-byte tag, the usual case for field numbers up to 15, is compared without calling
    // memcmp. A tag encoded in different bytes merely ends the run and is handled by the normal
    // field loop.
    if (tag.Size == 1 ? *r.P != tag.Bytes[0] : std::memcmp(r.P, tag.Bytes, tag.Size) != 0) return false;
    r.P += tag.Size;
    return true;
}

// r stands at the value of a list element: read it and every element of the same field straight
// after it (a list is written as one run of fields).
template <class E, Kind K>
bool ReadScalarRun(Reader& r, const TagBytes& tag, std::vector<E>& out, DecodeContext& c) {
    constexpr WireType wire = ScalarWire<E, K>();
    if constexpr (wire == kFixed32 || wire == kFixed64) {
        // Fixed-width elements sit at a fixed stride: count the run, size the list once, copy.
        constexpr std::ptrdiff_t width = wire == kFixed32 ? 4 : 8;
        // From one value to the next: for a float with a one-byte tag, 4 + 1 = 5 bytes.
        const std::ptrdiff_t stride = width + static_cast<std::ptrdiff_t>(tag.Size);
        const char* p = r.P;
        std::size_t count = 0;
        // Here p stands at a value, not at a tag. The loop stops when the following bytes are not
        // this tag, or when a tag is followed by too few bytes for a value; that last value is not
        // counted.
        while (r.End - p >= width) {
            ++count;
            const char* next = p + width;
            if (r.End - next < static_cast<std::ptrdiff_t>(tag.Size) ||
                std::memcmp(next, tag.Bytes, tag.Size) != 0)
                break;
            p += stride;
        }
        if (count == 0) return Fail(c, wire == kFixed32 ? "truncated fixed32" : "truncated fixed64");
        if (!c.Charge(count * sizeof(E))) return Fail(c, "decoded size over the memory cap");
        // Elements from an earlier run stay in front. The data pointer is taken after resize,
        // which may move the storage.
        std::size_t base = out.size();
        out.resize(base + count);
        E* dst = out.data() + base;
        p = r.P;
        for (std::size_t i = 0; i < count; ++i, p += stride) {
            if constexpr (wire == kFixed32) {
                std::uint32_t bits;
                // Values sit at arbitrary offsets between tags, so they are copied out rather than
                // read through a cast pointer.
                std::memcpy(&bits, p, 4);
                dst[i] = static_cast<E>(std::bit_cast<float>(bits));
            } else {
                std::uint64_t bits;
                std::memcpy(&bits, p, 8);
                dst[i] = static_cast<E>(std::bit_cast<double>(bits));
            }
        }
        // p has advanced one tag too far. Three floats with a one-byte tag start at offsets 0, 5
        // and 10; p ends at 15 and r.P must be 14, the end of the third. If a truncated element
        // follows, its tag is read again by DecodeMessage and the next call fails with a count of
        // zero.
        r.P = p - tag.Size;
        return true;
    } else {
        // The caller has already consumed the first tag, so the value is read before looking for
        // another one.
        do {
            if (!c.Charge(sizeof(E))) return Fail(c, "decoded size over the memory cap");
            E value{};
            if (!ReadScalarValue<E, K>(r, value, c)) return false;
            out.push_back(std::move(value));
        } while (NextTagIs(r, tag));
        return true;
    }
}

// r stands at the first element's length: count this element and the later ones of the same field.
template <class L>
void ReserveList(const Reader& r, std::uint32_t number, L& list, const DecodeContext& c) {
    // Works on a copy, so r does not move. A bad length is ignored here because the real read will
    // report it.
    Reader ahead{r.P, r.End};
    std::string_view first;
    if (!ahead.Len(first)) return;
    // The first element's tag is already behind r, hence the 1 added to the count. For field 3 the
    // tag searched for is (3 << 3) | 2 = 26.
    std::size_t count = 1 + ahead.CountTag((static_cast<std::uint64_t>(number) << 3) | kLen);
    // Dividing the budget avoids overflow in count times size. This merely sizes the list:
    // elements are charged one by one as they are read, and a count over the budget skips the
    // reserve.
    if (count <= c.MemoryLeft / sizeof(typename L::value_type)) list.reserve(count);
}

template <class F, class T>
bool DecodeField(const F& f, Reader& r, std::uint32_t wt, T& obj, DecodeContext& c) {
    using M = typename F::Type;
    constexpr Kind K = F::ScalarKind;
    auto& m = obj.*(F::Member);
    // A map travels as one embedded message per entry, with the key as field 1 and the value as
    // field 2. This branch must precede the list branch so that vectors of pairs are read as maps.
    if constexpr (IsMapMember<M>) {
        using KeyIO = ValueIO<typename MapTraits<M>::Key, Kind::Auto>;
        using ValIO = ValueIO<typename MapTraits<M>::Mapped, K>;
        if (wt != kLen) return Fail(c, "wire type mismatch (expected a map entry)");
        std::string_view body;
        if (!r.Len(body)) return Fail(c, "length past the end");
        if (++c.Depth > c.MaxDepth) return Fail(c, "nesting deeper than the limit");
        // A flat estimate per entry, charged even if the key turns out to be present already.
        if (!c.Charge(sizeof(typename M::value_type) + 16))
            return Fail(c, "decoded size over the memory cap");
        Reader er{body.data(), body.data() + body.size()};
        // Default values stand in for a key or value missing from the entry, so an empty body
        // gives the default key with the default value.
        typename MapTraits<M>::Key key{};
        typename MapTraits<M>::Mapped value{};
        while (!er.AtEnd()) {
            std::uint64_t tag;
            if (!er.Varint(tag)) return Fail(c, "truncated tag");
            std::uint32_t ewt = static_cast<std::uint32_t>(tag & 7u);
            if ((tag >> 3) == 1) {
                if (!KeyIO::Read(er, ewt, key, c)) return AddPath(c, "key", 1), false;
            } else if ((tag >> 3) == 2) {
                if (!ValIO::Read(er, ewt, value, c)) return AddPath(c, "value", 2), false;
            } else if (!er.Skip(ewt)) {
                return Fail(c, "malformed unknown field");
            }
        }
        --c.Depth;
        // Stored after the whole entry has been read, so a failed entry leaves the map untouched.
        // A duplicate key replaces the earlier value, so the last entry wins.
        MapAssign(m, std::move(key), std::move(value));
        return true;
    } else if constexpr (IsRepeatedMember<M>) {
        using E = typename M::value_type;
        using IO = ValueIO<E, K>;
        if constexpr (IO::S == Shape::Scalar && IO::Wire != kLen) {
            if (wt == kLen) return ReadPacked<E, K>(r, m, c);  // packed lists written by others
        }
        // For records, holders and strings the expected type is kLen; for numbers this is reached
        // after the packed form has been ruled out.
        if (wt != IO::Wire) return Fail(c, "wire type mismatch");
        if constexpr (IO::S == Shape::Scalar && !std::is_same_v<E, bool>) {
            return ReadScalarRun<E, K>(r, MakeTag(f.Number, IO::Wire), m, c);
        }
        if (!c.Charge(sizeof(E))) return Fail(c, "decoded size over the memory cap");
        if constexpr (std::is_same_v<E, bool>) {
            // std::vector<bool> hands out proxies instead of bool references, so the value is read
            // into a local first.
            bool b = false;
            if (!IO::Read(r, wt, b, c)) return false;
            m.push_back(b);
            return true;
        } else {
            // A long list of records (a table's rows) is sized once instead of growing by moves.
            if constexpr (IO::S != Shape::Scalar) {
                // The empty test makes the count run at the first element. Without it, a list that
                // is already growing would be scanned again for each further row, at quadratic
                // cost.
                if (m.empty() && r.End - r.P > 4096) ReserveList(r, f.Number, m, c);
            }
            // The element is read in place to avoid moving it afterwards; if the read fails, it
            // stays in the list partly filled.
            m.emplace_back();
            return IO::Read(r, wt, m.back(), c);
        }
    } else {
        // For a scalar that occurs more than once, the last value wins.
        return ValueIO<M, K>::Read(r, wt, m, c);
    }
}

template <class T, std::size_t... I>
bool DispatchField(int index, Reader& r, std::uint32_t wt, T& out, DecodeContext& c,
                   std::index_sequence<I...>) {
    // Bridges the runtime index to the typed field. index is the position in the table, not the
    // field number, so it must follow the order of Items.
    constexpr auto& table = FieldTable<T>::Value;
    (void)table, (void)index, (void)r, (void)wt, (void)out, (void)c;  // records without fields
    // Like the subtype fold, the match yields true to stop the search, and the result of the read
    // is carried in ok.
    bool ok = false;
    (void)((index == static_cast<int>(I) &&
            (ok = DecodeField(std::get<I>(table.Items), r, wt, out, c), true)) ||
           ...);
    return ok;
}

template <class T>
bool DecodeMessage(Reader& r, T& out, DecodeContext& c) {
    using Index = FieldIndex<T>;
    while (!r.AtEnd()) {
        // The low three bits are the wire type and the rest is the number: 10 means field 1, wire
        // type 2. The number stays 64 bits wide so that an oversized tag is rejected by the range
        // check, up to 2^29-1, rather than cut down to a valid number.
        std::uint64_t tag;
        if (!r.Varint(tag)) return Fail(c, "truncated tag");
        std::uint64_t number = tag >> 3;
        std::uint32_t wt = static_cast<std::uint32_t>(tag & 7u);
        if (number == 0 || number > 536870911u) return Fail(c, "invalid field number");
        int index = Index::Find(number);
        // Fields missing from the table are skipped, which lets data with additional fields
        // decode.
        if (index < 0) {
            if (!r.Skip(wt))
                return Fail(c, wt == kStartGroup || wt == kEndGroup ? "groups are not supported"
                                                                    : "malformed unknown field");
            continue;
        }
        if (!DispatchField(index, r, wt, out, c, std::make_index_sequence<Index::N>{})) {
            AddPath(c, Index::Names[static_cast<std::size_t>(index)],
                    Index::Numbers[static_cast<std::size_t>(index)]);
            return false;
        }
    }
    return true;
}

// A one-field record around a holder, so that pointers (also to polymorphic bases) can be copied.
template <class H>
struct Box {
    // Must stay field 1, because the holder overload of DeepCopy writes its bytes as field 1 and
    // decodes them into this record.
    H Value{};
    static constexpr auto ProtoFields() {
        return engine::proto::Fields(engine::proto::Field<&Box::Value>(1));
    }
};

}  // namespace detail

// Appends the encoding of v to out.
template <Record T>
void EncodeTo(const T& v, std::string& out) {
    detail::SizeCache sizes;
    // v must not change between this pass and WriteMessage: the buffer is sized from the bound,
    // and sizes is shared by both.
    const std::size_t bound = detail::BoundMessage(v, sizes);
    const std::size_t start = out.size();
    char* begin = detail::GrowUninitialised(out, start + bound + detail::Out::kSlack) + start;
    detail::Out w{begin, sizes};
    detail::WriteMessage(w, v);
    // Measured before the resize, since begin points into out's buffer and resize may invalidate
    // it.
    const auto size = static_cast<std::size_t>(w.P - begin);
    out.resize(start + size);
    // Gives memory back when the bound was far too high. With a bound of 10000 and 1000 bytes
    // written, 9000 exceeds 5096 and the string shrinks; with 6000 written, 4000 does not exceed
    // 10096 and the spare capacity stays.
    if (bound - size > size + 4096) out.shrink_to_fit();  // long lists of small int64s
}

template <Record T>
std::string Encode(const T& v) {
    std::string out;
    EncodeTo(v, out);
    return out;
}

// Decodes bytes into out, which keeps its values for every absent field (pass a new record for the
// game's Deserialize). On failure out may be partly filled.
template <Record T>
DecodeResult Decode(std::string_view bytes, T& out, const DecodeOptions& options = {}) noexcept {
    DecodeResult result;
    try {
        // Checked before anything is read, so refused input leaves out untouched.
        if (bytes.size() > options.MaxBytes) {
            result.Ok = false;
            result.Error = std::string(detail::TypeName<T>()) + ": input larger than the decode cap";
            return result;
        }
        detail::DecodeContext c;
        c.MaxDepth = options.MaxDepth;
        c.MemoryLeft = options.MaxMemory;
        detail::Reader r{bytes.data(), bytes.data() + bytes.size()};
        if (!detail::DecodeMessage(r, out, c)) {
            result.Ok = false;
            result.Error = detail::FormatError(c, detail::TypeName<T>());
        }
    } catch (const std::bad_alloc&) {
        result.Ok = false;
        result.Error = "out of memory while decoding";
    } catch (...) {
        result.Ok = false;
        result.Error = "decode failed";
    }
    return result;
}

// The game's DeepCopy: encode, then decode into a new default-constructed record. Members without a
// field are not copied, and a member holding its wire default reverts to the constructor's value.
template <Record T>
T DeepCopy(const T& v) {
    T copy{};
    // The default limits could stop a large or deep record halfway, and the result of Decode is
    // discarded here, so the copy would be silently incomplete.
    DecodeOptions unlimited{SIZE_MAX, INT_MAX, SIZE_MAX};
    (void)Decode(Encode(v), copy, unlimited);  // our own bytes always decode
    return copy;
}

// Deep copy of a record or polymorphic object held by pointer (Clone of a payload base).
template <class H>
requires detail::Holder<H>::Value H DeepCopy(const H& holder) {
    using IO = detail::FieldIO<1, H, Kind::Auto>;
    detail::SizeCache sizes;
    // Unlike the bound in EncodeTo, this size is used as the final length of the bytes.
    std::size_t size = IO::Size(holder, sizes);
    std::string bytes;
    detail::Out w{detail::GrowUninitialised(bytes, size + detail::Out::kSlack), sizes};
    IO::Write(w, holder);
    bytes.resize(size);
    // A bare holder has no field table, so it is decoded through a one-field record. If the bytes
    // carry no field 1, Value stays empty.
    detail::Box<H> copy;
    DecodeOptions unlimited{SIZE_MAX, INT_MAX, SIZE_MAX};
    (void)Decode(bytes, copy, unlimited);
    // A member of a local is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(copy.Value);
}

}  // namespace engine::proto
