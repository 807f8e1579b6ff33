/*
 * Reads numbers, object members and a log text out of a Variant according to the alternative its
 * storage holds. The numeric views try the alternatives in turn and write `out` only when they
 * succeed, while the text form visits the storage with one overload for each alternative.
 */
#include "engine/core/Variant.h"

#include <fmt/format.h>

namespace engine {

// Text is not parsed. A real has to be whole: 3.0 gives 3, while 2.5 fails.
bool Variant::ToInt64(int64_t& out) const {
    if (auto p = Get<int64_t>()) return out = *p, true;
    if (auto p = Get<bool>()) return out = *p ? 1 : 0, true;
    if (auto p = Get<double>()) {
        // Reals stand for integers only when they hold one exactly (3.0 from a text asset).
        if (*p != static_cast<double>(static_cast<int64_t>(*p))) return false;
        return out = static_cast<int64_t>(*p), true;
    }
    return false;
}

bool Variant::ToDouble(double& out) const {
    if (auto p = Get<double>()) return out = *p, true;
    // Above 2^53 not every integer has a double of its own, so large values may be rounded.
    if (auto p = Get<int64_t>()) return out = static_cast<double>(*p), true;
    if (auto p = Get<bool>()) return out = *p ? 1.0 : 0.0, true;
    return false;
}

// Members are a list of pairs searched in order, so the first of two equal keys wins. The pointer
// leads into this value's own storage and must not be kept past a change to it.
const Variant* Variant::Find(std::string_view key) const {
    if (auto obj = Get<Object>())
        for (auto& [k, v] : *obj)
            if (k == key) return &v;
    return nullptr;
}

std::string Variant::Describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vector2 v) const { return fmt::format("({}, {})", v.x, v.y); }
        std::string operator()(Vector3 v) const { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
        std::string operator()(Quaternion q) const {
            return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
        }
        std::string operator()(Color c) const {
            return fmt::format("RGBA({}, {}, {}, {})", c.r, c.g, c.b, c.a);
        }
        std::string operator()(ObjectId id) const { return fmt::format("object#{}", id.value); }
        // Bytes, arrays and objects show only their size, which keeps log lines short.
        std::string operator()(const Bytes& b) const { return fmt::format("bytes[{}]", b.size()); }
        std::string operator()(const Array& a) const { return fmt::format("array[{}]", a.size()); }
        // Doubled braces print as literal ones, so an object with two members reads object{2}.
        std::string operator()(const Object& o) const { return fmt::format("object{{{}}}", o.size()); }
    };
    return std::visit(Visitor{}, mValue);
}

}  // namespace engine
