/*
 * Reads the configuration document leniently: text that is not a JSON object is refused, while a
 * missing or wrongly typed key leaves its field at the default. The helpers write to their output
 * only when a value fits, so a partial document still yields a configuration.
 */
#include "src/core/ServerConfig.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

void ReadString(const Json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it != object.end() && it->is_string()) out = it->get<std::string>();
}

void ReadUInt(const Json& object, const char* key, std::uint32_t& out) {
    auto it = object.find(key);
    // A number written with a fraction, such as 1.0, is not an integer here and is skipped.
    if (it == object.end() || !it->is_number_integer()) return;
    // Read as 64 bits so that the range check comes before narrowing: 4294967296 is skipped, not
    // wrapped to 0.
    auto value = it->get<std::int64_t>();
    if (value >= 0 && value <= 0xFFFFFFFFll) out = static_cast<std::uint32_t>(value);
}

void ReadBundle(const Json& document, const char* key, AssetBundleInfo& out) {
    auto it = document.find(key);
    if (it == document.end() || !it->is_object()) return;
    ReadString(*it, "Name", out.Name);
    ReadString(*it, "File", out.File);
    ReadUInt(*it, "Ver", out.Ver);
    ReadUInt(*it, "Crc", out.Crc);
}

}  // namespace

std::optional<ServerConfig> ServerConfig::FromJson(std::string_view text, std::string& error) {
    // The false turns off parse exceptions; malformed text comes back as a discarded value
    // instead.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ServerConfig config;
    if (auto it = document.find("Notification"); it != document.end() && it->is_object()) {
        ReadString(*it, "Title", config.Notification.Title);
        ReadString(*it, "Content", config.Notification.Content);
    }
    ReadBundle(document, "Action", config.Action);
    ReadBundle(document, "Table", config.Table);
    return config;
}

}  // namespace game
