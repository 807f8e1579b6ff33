/*
 * Converts between JSON text and Variant trees, recursing through arrays and objects in both
 * directions. ParseJson goes through FromJson and ToJson through ToJsonValue. The round trip does
 * not keep every type: vectors, quaternions and colours are written as number arrays and read back
 * as plain arrays.
 */
#include "engine/assets/JsonVariant.h"

#include "engine/assets/JsonValue.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

Json ToJsonValue(const Variant& v) {
    struct Visitor {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int64_t i) const { return i; }
        Json operator()(double d) const { return d; }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(Vector2 p) const { return Json::array({p.x, p.y}); }
        Json operator()(Vector3 p) const { return Json::array({p.x, p.y, p.z}); }
        Json operator()(Quaternion q) const { return Json::array({q.x, q.y, q.z, q.w}); }
        Json operator()(Color c) const { return Json::array({c.r, c.g, c.b, c.a}); }
        // Written as an object with the single member "$id"; FromJson gives it no special
        // treatment and returns an ordinary object.
        Json operator()(ObjectId id) const { return Json{{"$id", id.value}}; }
        Json operator()(const Variant::Bytes& b) const { return Json(b); }
        Json operator()(const Variant::Array& a) const {
            Json out = Json::array();
            for (auto& e : a) out.push_back(ToJsonValue(e));
            return out;
        }
        Json operator()(const Variant::Object& o) const {
            Json out = Json::object();
            // A key that occurs twice keeps its first place and takes the last value.
            for (auto& [k, e] : o) out[k] = ToJsonValue(e);
            return out;
        }
    };
    return std::visit(Visitor{}, v.Value());
}

}  // namespace

Variant FromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return {};
        case Json::value_t::boolean:
            return Variant(j.get<bool>());
        case Json::value_t::number_integer:
            return Variant(j.get<int64_t>());
        // The parser stores 5 as unsigned and -5 as a signed integer, so both cases are needed for
        // whole numbers to become int64_t.
        case Json::value_t::number_unsigned:
            return Variant(static_cast<int64_t>(j.get<uint64_t>()));
        case Json::value_t::number_float:
            return Variant(j.get<double>());
        case Json::value_t::string:
            return Variant(j.get<std::string>());
        case Json::value_t::array: {
            Variant::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(FromJson(e));
            return Variant(std::move(a));
        }
        case Json::value_t::object: {
            Variant::Object o;
            for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), FromJson(it.value()));
            return Variant(std::move(o));
        }
        default:
            return {};
    }
}

bool ParseJson(std::string_view text, Variant& out, std::string& error) {
    try {
        // Assigned only once parsing and conversion have succeeded, so a syntax error leaves the
        // caller's value as it was.
        out = FromJson(Json::parse(text.begin(), text.end()));
        return true;
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
}

std::string ToJson(const Variant& value, int indent) {
    // A negative indent gives a single line. dump throws on a string that is not valid UTF-8, and
    // that exception reaches the caller.
    return ToJsonValue(value).dump(indent);
}

}  // namespace engine
