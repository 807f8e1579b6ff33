/*
 * Maps engine variants to wire values and back, choosing the wire type from what the variant holds
 * at that moment. The way out can refuse, and a list is refused at its first item without a wire
 * form; the way back handles each wire type. A round trip keeps the value but not always its type
 * or precision.
 */
#include "engine/net/ValueConvert.h"

#include <limits>

namespace engine::net {

std::optional<Value> ToValue(const Variant& v) {
    const auto& s = v.Value();
    if (std::holds_alternative<std::monostate>(s)) return Value();
    if (auto* b = std::get_if<bool>(&s)) return Value(*b);
    if (auto* i = std::get_if<int64_t>(&s)) {
        // The size of the number picks the type: 2147483647 goes out as Int, 2147483648 as Long.
        if (*i >= std::numeric_limits<int32_t>::min() && *i <= std::numeric_limits<int32_t>::max())
            return Value(static_cast<int32_t>(*i));
        return Value(*i);
    }
    if (auto* d = std::get_if<double>(&s)) return Value(static_cast<float>(*d));
    if (auto* str = std::get_if<std::string>(&s)) return Value(*str);
    if (auto* vec = std::get_if<Vector3>(&s)) return Value(*vec);
    if (auto* bytes = std::get_if<Variant::Bytes>(&s)) return Value(*bytes);
    // One element that is not an integer, or does not fit 32 bits, refuses the whole array. An
    // empty array passes as an empty IntArray.
    if (auto* arr = std::get_if<Variant::Array>(&s)) {
        IntArray out;
        for (const Variant& e : *arr) {
            const int64_t* i = e.Get<int64_t>();
            if (!i || *i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            out.push_back(static_cast<int32_t>(*i));
        }
        return Value(std::move(out));
    }
    return std::nullopt;
}

bool ToValues(const std::vector<Variant>& in, std::vector<Value>& out) {
    out.clear();
    for (const Variant& v : in) {
        auto x = ToValue(v);
        // On failure out keeps the items converted so far, so its contents count only after true.
        if (!x) return false;
        out.push_back(std::move(*x));
    }
    return true;
}

Variant ToVariant(const Value& v) {
    struct V {
        Variant operator()(std::monostate) const { return {}; }
        Variant operator()(bool b) const { return Variant(b); }
        // The byte widens here, so sending it through ToValue again gives an Int.
        Variant operator()(uint8_t b) const { return Variant(int64_t{b}); }
        Variant operator()(int32_t i) const { return Variant(int64_t{i}); }
        Variant operator()(int64_t i) const { return Variant(i); }
        Variant operator()(float f) const { return Variant(double{f}); }
        Variant operator()(const std::string& s) const { return Variant(s); }
        Variant operator()(const Bytes& b) const { return Variant(Variant::Bytes(b)); }
        Variant operator()(const IntArray& a) const {
            Variant::Array out;
            for (int32_t i : a) out.push_back(Variant(int64_t{i}));
            return Variant(std::move(out));
        }
        Variant operator()(const engine::Vector3& v) const { return Variant(v); }
    };
    return std::visit(V{}, v.Raw());
}

}  // namespace engine::net
