/*
 * Converts records to JSON text and back by walking their compile-time field tables, with one
 * template per level: record, member, value. Writing goes from ToJson through WriteRecordJson,
 * WriteMemberJson and WriteValueJson, which calls back into WriteRecordJson for nested records,
 * while a json::Writer collects the tree that Dump prints at the end. Reading parses the text into
 * a json::Document first, then takes the JSON members in document order and looks each one up in
 * the table. The read functions share one path string, which each level extends before it descends
 * and trims after success, and the first error stops the walk. A failed read does not roll back
 * the members already stored in the record.
 */
#pragma once
// JSON form of records, for content sources and tools: member names are the keys, enums integers,
// bytes base64, maps objects keyed by the decimal key, polymorphic members {"type": <subtype name or
// number>, ...the subtype's members}, null pointers null. Reading starts from the record's current
// values and overwrites the members present; a list or map present in the JSON replaces the member's
// contents. Unknown keys and wrong types are errors naming the member path
// ("ActionGroups[1].ActionList[0].Events[2].EventDetailData.Delay: expected an integer").
//
// nlohmann json stays inside Json.cpp; this header only sees the small node API below.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/proto/Fields.h"

namespace engine::proto {

namespace json {

// Builds a document event by event.
class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Each Begin call needs its matching End call, and values written between the two become
    // children of that container.
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Needed before each value inside an object, nested containers included; inside an array the
    // key is not looked at.
    void Key(std::string_view key);
    void Int(std::int64_t v);
    void UInt(std::uint64_t v);
    void Float(float v);  // shortest text that reads back as the same float
    void Double(double v);
    void Bool(bool v);
    void String(std::string_view v);
    void Bytes(std::string_view v);  // base64
    void Null();
    // The text is made from the finished tree in one go, so nothing is output while the events
    // arrive.
    std::string Dump(int indent) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// A node of a parsed Document; valid while the document lives.
class Value {
public:
    Value() = default;
    // The pointer must be null or point to a node of the JSON type that Json.cpp uses, since it is
    // cast back there without a check.
    explicit Value(const void* node) : mNode(node) {}

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool GetInt(std::int64_t& out) const;    // integers only (also unsigned ones that fit)
    bool GetUInt(std::uint64_t& out) const;  // non-negative integers
    bool GetDouble(double& out) const;       // any number
    bool GetBool(bool& out) const;
    bool GetString(std::string_view& out) const;
    bool GetBytes(std::string& out) const;        // base64 text
    std::size_t Size() const;                     // elements of an array, members of an object
    Value At(std::size_t i) const;                // array element
    std::string_view KeyAt(std::size_t i) const;  // object member, in document order
    Value ValueAt(std::size_t i) const;
    Value Find(std::string_view key) const;  // an invalid Value when absent
    // True for a JSON null as well, which is a node like any other; IsNull() tells the two cases
    // apart.
    bool Valid() const { return mNode != nullptr; }

private:
    const void* mNode = nullptr;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    // Replaces the tree that Values from an earlier Root() point into, so finish with those before
    // parsing again.
    bool Parse(std::string_view text, std::string& error);
    Value Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace json

namespace detail {

bool JsonError(std::string& error, const std::string& path, std::string_view what);
std::string JsonKeyText(std::int64_t key);
bool ParseJsonKey(std::string_view text, std::int64_t& out);

// Declared ahead because values and records call each other. A non-empty typeName adds the "type"
// member that lets the reader choose a subtype.
template <class T>
void WriteRecordJson(json::Writer& w, const T& v, std::string_view typeName = {});

// The shape of V selects one branch at compile time: a scalar, a record held by value, a holder
// that may be null, or a holder of a polymorphic base. K is the scalar kind stated by the field,
// and ScalarKindOf settles the final kind from it and V.
template <class V, Kind K>
void WriteValueJson(json::Writer& w, const V& v) {
    constexpr Shape S = ShapeOf<V>();
    if constexpr (S == Shape::Scalar) {
        constexpr Kind k = ScalarKindOf<V, K>();
        if constexpr (k == Kind::Int32 || k == Kind::Enum) {
            if constexpr (std::is_enum_v<V>)
                w.Int(static_cast<std::int64_t>(static_cast<std::underlying_type_t<V>>(v)));
            else
                w.Int(static_cast<std::int32_t>(v));
        } else if constexpr (k == Kind::Int64) {
            w.Int(static_cast<std::int64_t>(v));
        } else if constexpr (k == Kind::UInt32 || k == Kind::UInt64) {
            w.UInt(static_cast<std::uint64_t>(v));
        } else if constexpr (k == Kind::Bool) {
            w.Bool(static_cast<bool>(v));
        } else if constexpr (k == Kind::Float) {
            w.Float(static_cast<float>(v));
        } else if constexpr (k == Kind::Double) {
            w.Double(static_cast<double>(v));
        } else if constexpr (k == Kind::String) {
            // The element type of the container need not be char, hence the cast to a plain
            // character view; the length is passed along, so zero bytes are kept.
            w.String(std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
        } else {
            w.Bytes(std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
        }
    } else if constexpr (S == Shape::Record) {
        WriteRecordJson(w, v);
    } else if constexpr (S == Shape::Nullable) {
        if (v)
            WriteRecordJson(w, *v);
        else
            w.Null();
    } else {
        using B = typename Holder<V>::Type;
        if (!v) {
            w.Null();
            return;
        }
        // The fold compares the object's exact dynamic type with each entry of the base's subtype
        // table and stops at the first match, writing the object with that entry's name. A class
        // derived further from a listed subtype does not match that entry.
        bool written = false;
        std::apply(
            [&](const auto&... sub) {
                (void)((typeid(*v) == typeid(typename std::decay_t<decltype(sub)>::Type) &&
                        (WriteRecordJson(
                             w, static_cast<const typename std::decay_t<decltype(sub)>::Type&>(*v), sub.Name),
                         written = true)) ||
                       ...);
            },
            SubtypeTable<B>::Value.Items);
        // A value must still follow the key already given to the writer, so an object whose type
        // is not in the table becomes null and reads back as an empty holder.
        if (!written) w.Null();
    }
}

template <class F, class T>
void WriteMemberJson(json::Writer& w, const F&, const T& obj) {
    using M = typename F::Type;
    // F::Member is a pointer to member carried by the field's type, so the access is settled at
    // compile time.
    const auto& m = obj.*(F::Member);
    if constexpr (IsMapMember<M>) {
        using Key = typename MapTraits<M>::Key;
        w.BeginObject();
        for (const auto& entry : m) {
            // Text keys are used as they stand; integer and enum keys become decimal text, so an
            // enum key of value 3 is written as "3".
            if constexpr (std::is_same_v<Key, std::string>)
                w.Key(entry.first);
            else if constexpr (std::is_enum_v<Key>)
                w.Key(JsonKeyText(static_cast<std::int64_t>(entry.first)));
            else
                w.Key(JsonKeyText(static_cast<std::int64_t>(entry.first)));
            WriteValueJson<typename MapTraits<M>::Mapped, F::ScalarKind>(w, entry.second);
        }
        w.EndObject();
    } else if constexpr (IsRepeatedMember<M>) {
        using E = typename M::value_type;
        w.BeginArray();
        // The cast gives WriteValueJson a real E even where the iterator yields something else, as
        // vector<bool> does.
        for (auto&& e : m) WriteValueJson<E, F::ScalarKind>(w, static_cast<const E&>(e));
        w.EndArray();
    } else {
        WriteValueJson<M, F::ScalarKind>(w, m);
    }
}

// Whether field I is the first of the table with its name (a member bound to two numbers is one key).
template <class T, std::size_t I>
constexpr bool FirstOfName() {
    constexpr auto& table = FieldTable<T>::Value;
    constexpr auto names = std::apply(
        [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.Name...}; }, table.Items);
    // The condition means j < I, so a field is compared with the earlier ones only. For the names
    // A, B, A the third entry finds a match at j = 0 and gives false, while for I = 0 the loop
    // does not run.
    for (std::size_t j = 0; j + 1 <= I; ++j)
        if (names[j] == names[I]) return false;
    return true;
}

// Expands to one step per table entry, in table order, which sets the member order of the output.
template <class T, std::size_t... I>
void WriteMembersJson(json::Writer& w, const T& v, std::index_sequence<I...>) {
    constexpr auto& table = FieldTable<T>::Value;
    (void)table;
    (
        [&] {
            // Entries that repeat a name are dropped at compile time; without this the same member
            // would be converted twice and assigned to the same key.
            if constexpr (FirstOfName<T, I>()) {
                w.Key(std::get<I>(table.Items).Name);
                WriteMemberJson(w, std::get<I>(table.Items), v);
            }
        }(),
        ...);
}

// Members are written even when they are zero, empty or equal to their default, so reading the
// text back also resets such members in a record that held other values.
template <class T>
void WriteRecordJson(json::Writer& w, const T& v, std::string_view typeName) {
    w.BeginObject();
    // The type name goes in first, ahead of the subtype's own members. Plain records pass no name
    // and get no such key.
    if (!typeName.empty()) {
        w.Key("type");
        w.String(typeName);
    }
    WriteMembersJson(w, v,
                     std::make_index_sequence<std::remove_cvref_t<decltype(FieldTable<T>::Value)>::Size>{});
    w.EndObject();
}

// ---- reading -------------------------------------------------------------------------------------

template <class T>
bool ReadRecordJson(json::Value j, T& out, std::string& path, std::string& error, bool skipType = false);

// Declared ahead because the polymorphic branch of ReadValueJson calls it, while its own body
// needs ReadRecordJson.
template <class V, class Sub>
bool ReadSubtypeJson(json::Value j, V& v, std::string& path, std::string& error);

// Mirrors WriteValueJson branch by branch. Scalars change v only after the node's type and the
// range checks have passed, while records are updated in place and may be partly changed when an
// error stops them.
template <class V, Kind K>
bool ReadValueJson(json::Value j, V& v, std::string& path, std::string& error) {
    constexpr Shape S = ShapeOf<V>();
    if constexpr (S == Shape::Scalar) {
        constexpr Kind k = ScalarKindOf<V, K>();
        if constexpr (k == Kind::Int32 || k == Kind::Enum || k == Kind::Int64) {
            std::int64_t x;
            if (!j.GetInt(x)) return JsonError(error, path, "expected an integer");
            if constexpr (k != Kind::Int64) {
                // The node holds 64 bits, so without this check 2147483648 would be narrowed and
                // stored as a different number.
                if (x < std::numeric_limits<std::int32_t>::min() ||
                    x > std::numeric_limits<std::int32_t>::max())
                    return JsonError(error, path, "integer out of the 32-bit range");
            }
            if constexpr (std::is_enum_v<V>)
                v = static_cast<V>(static_cast<std::underlying_type_t<V>>(x));
            else
                v = static_cast<V>(x);
        } else if constexpr (k == Kind::UInt32 || k == Kind::UInt64) {
            std::uint64_t x;
            if (!j.GetUInt(x)) return JsonError(error, path, "expected a non-negative integer");
            if constexpr (k == Kind::UInt32) {
                // The same guard for unsigned members: 4294967296 would otherwise be stored as 0.
                if (x > std::numeric_limits<std::uint32_t>::max())
                    return JsonError(error, path, "integer out of the 32-bit range");
            }
            v = static_cast<V>(x);
        } else if constexpr (k == Kind::Bool) {
            bool b;
            if (!j.GetBool(b)) return JsonError(error, path, "expected true or false");
            v = static_cast<V>(b);
        } else if constexpr (k == Kind::Float || k == Kind::Double) {
            double d;
            if (!j.GetDouble(d)) return JsonError(error, path, "expected a number");
            v = static_cast<V>(d);
        } else if constexpr (k == Kind::String) {
            std::string_view s;
            if (!j.GetString(s)) return JsonError(error, path, "expected a string");
            // Copies the text, since the view belongs to the document and the record may outlive
            // it.
            v.assign(s.data(), s.size());
        } else {
            // Decoding goes to a separate buffer, so bad base64 leaves the member as it was even
            // though the decoder may have produced part of the output.
            std::string bytes;
            if (!j.GetBytes(bytes)) return JsonError(error, path, "expected base64 text");
            v.assign(bytes.begin(), bytes.end());
        }
        return true;
    } else if constexpr (S == Shape::Record) {
        return ReadRecordJson(j, v, path, error);
    } else if constexpr (S == Shape::Nullable) {
        using T = typename Holder<V>::Type;
        if (j.IsNull()) {
            v = V{};
            return true;
        }
        // An object that is already there is kept and read over, so its members missing from the
        // JSON keep their values; a new one is made only for an empty holder.
        if (!v) v = Holder<V>::template Make<T>();
        return ReadRecordJson(j, *v, path, error);
    } else {
        using B = typename Holder<V>::Type;
        if (j.IsNull()) {
            v = V{};
            return true;
        }
        // Checked before the lookup because Find gives an invalid Value for a non-object too, and
        // the message would then complain about a missing "type".
        if (!j.IsObject()) return JsonError(error, path, "expected an object");
        json::Value type = j.Find("type");
        if (!type.Valid()) return JsonError(error, path, "missing \"type\" of a polymorphic member");
        std::string_view name;
        // Stays -1 when "type" is a string. An empty string therefore falls into the comparison by
        // number, matches no positive subtype number and ends as an unknown subtype.
        std::int64_t number = -1;
        if (!type.GetString(name) && !type.GetInt(number))
            return JsonError(error, path, "\"type\" must be a subtype name or number");
        // Two flags because finding the subtype and reading it are separate results. The fold ends
        // at the matching entry even if its read failed; ok then carries the failure, and the
        // error text from deeper down is not replaced by "unknown subtype".
        bool found = false;
        bool ok = true;
        std::apply(
            [&](const auto&... sub) {
                (void)(((name.empty() ? number == static_cast<std::int64_t>(sub.Number) : name == sub.Name) &&
                        (found = true,
                         ok = ReadSubtypeJson<V, typename std::decay_t<decltype(sub)>::Type>(j, v, path,
                                                                                             error),
                         true)) ||
                       ...);
            },
            SubtypeTable<B>::Value.Items);
        if (!found) return JsonError(error, path, "unknown subtype in \"type\"");
        return ok;
    }
}

template <class V, class Sub>
bool ReadSubtypeJson(json::Value j, V& v, std::string& path, std::string& error) {
    // An object of exactly the wanted type is updated in place. An empty holder or another type is
    // replaced by a fresh Sub, so nothing carries over from the former object. Either way the
    // downcast below matches the real type.
    if (!(v && typeid(*v) == typeid(Sub))) v = Holder<V>::template Make<Sub>();
    // The last argument makes the record reader pass over "type", which this branch has already
    // used and which need not be a member of Sub.
    return ReadRecordJson(j, static_cast<Sub&>(*v), path, error, true);
}

// Containers are checked for the right JSON form before they are cleared, so a wrong type leaves
// the old contents. If an element fails later, the entries read before it stay and the old ones
// are gone.
template <class F, class T>
bool ReadMemberJson(json::Value j, const F&, T& obj, std::string& path, std::string& error) {
    using M = typename F::Type;
    auto& m = obj.*(F::Member);
    if constexpr (IsMapMember<M>) {
        using Key = typename MapTraits<M>::Key;
        using Mapped = typename MapTraits<M>::Mapped;
        if (!j.IsObject()) return JsonError(error, path, "expected an object (a map)");
        m.clear();
        // The path length to go back to after each entry, so that the keys of siblings do not pile
        // up in the path.
        std::size_t base = path.size();
        for (std::size_t i = 0; i < j.Size(); ++i) {
            std::string_view keyText = j.KeyAt(i);
            // Added before the key is parsed so that a bad key is named too, as in "Names[abc]:
            // map key is not an integer".
            path.append("[").append(keyText).append("]");
            Key key{};
            if constexpr (std::is_same_v<Key, std::string>) {
                key.assign(keyText.data(), keyText.size());
            } else {
                std::int64_t k;
                if (!ParseJsonKey(keyText, k)) return JsonError(error, path, "map key is not an integer");
                key = static_cast<Key>(k);
            }
            // Starts from a default value rather than from the entry the map held before, so
            // members missing in the JSON do not inherit old data.
            Mapped value{};
            if (!ReadValueJson<Mapped, F::ScalarKind>(j.ValueAt(i), value, path, error)) return false;
            MapAssign(m, std::move(key), std::move(value));
            path.resize(base);
        }
        return true;
    } else if constexpr (IsRepeatedMember<M>) {
        using E = typename M::value_type;
        if (!j.IsArray()) return JsonError(error, path, "expected an array");
        m.clear();
        std::size_t base = path.size();
        for (std::size_t i = 0; i < j.Size(); ++i) {
            path.append("[").append(std::to_string(i)).append("]");
            E e{};
            // On failure the path is left untrimmed; the error text has already been built from it
            // and the callers return at once.
            if (!ReadValueJson<E, F::ScalarKind>(j.At(i), e, path, error)) return false;
            m.push_back(std::move(e));
            path.resize(base);
        }
        return true;
    } else {
        // A single member is passed by reference with its present value, which is what lets nested
        // records keep the members the JSON does not mention.
        return ReadValueJson<M, F::ScalarKind>(j, m, path, error);
    }
}

// Matches a key known only at run time against the compile-time table: the fold compares the names
// in order and stops at the first equal one. A name that occurs twice therefore goes to its first
// entry, the same one that the writer uses.
template <class T, std::size_t... I>
bool ReadNamedMemberJson(std::string_view key, json::Value j, T& out, std::string& path, std::string& error,
                         bool& found, std::index_sequence<I...>) {
    constexpr auto& table = FieldTable<T>::Value;
    (void)table, (void)key, (void)j, (void)out, (void)path, (void)error, (void)found;
    // Stays true when no name matches, so the caller has to look at found as well to notice an
    // unknown key.
    bool ok = true;
    (void)((std::get<I>(table.Items).Name == key &&
            (found = true, ok = ReadMemberJson(j, std::get<I>(table.Items), out, path, error), true)) ||
           ...);
    return ok;
}

// Driven by the JSON rather than by the table: members of T that the object lacks are not visited.
// An empty object succeeds and changes nothing.
template <class T>
bool ReadRecordJson(json::Value j, T& out, std::string& path, std::string& error, bool skipType) {
    if (!j.IsObject()) return JsonError(error, path, "expected an object");
    std::size_t base = path.size();
    for (std::size_t i = 0; i < j.Size(); ++i) {
        std::string_view key = j.KeyAt(i);
        // Only for subtypes read through a polymorphic holder. In a plain record "type" is looked
        // up like any other key and is an error unless the table has it.
        if (skipType && key == "type") continue;
        // The dot goes between names only: the outermost member is "Delay", and one inside a list
        // element is "Events[2].Delay".
        if (!path.empty()) path += '.';
        path.append(key);
        bool found = false;
        if (!ReadNamedMemberJson(
                key, j.ValueAt(i), out, path, error, found,
                std::make_index_sequence<std::remove_cvref_t<decltype(FieldTable<T>::Value)>::Size>{}))
            return false;
        // Tested after the lookup call because a failed read has its own, more exact message; this
        // point is reached only when no member failed.
        if (!found) return JsonError(error, path, "unknown member");
        path.resize(base);
    }
    return true;
}

}  // namespace detail

template <Record T>
std::string ToJson(const T& v, int indent = 2) {
    json::Writer w;
    // No type name is passed, so the outermost object has no added "type" member.
    detail::WriteRecordJson(w, v);
    return w.Dump(indent);
}

// Reads a node of a parsed document into out; error names the member path on failure.
template <Record T>
bool FromJsonValue(json::Value j, T& out, std::string& error) {
    // The path starts empty, so names in errors are relative to the node j, not to the root of the
    // document it came from.
    std::string path;
    return detail::ReadRecordJson(j, out, path, error);
}

template <Record T>
bool FromJson(std::string_view text, T& out, std::string& error) {
    // Must live until reading ends, as the Values only point into it.
    json::Document doc;
    // Parsing finishes before the record is touched, so malformed text leaves out unchanged; an
    // error found later, in a member, may leave earlier members already overwritten.
    if (!doc.Parse(text, error)) return false;
    return FromJsonValue(doc.Root(), out, error);
}

}  // namespace engine::proto
