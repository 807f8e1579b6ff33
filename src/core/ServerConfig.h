#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The server notice shown on the first visit of the login level.
struct Notification {
    std::string Title;
    std::string Content;
};

// One downloadable bundle as the configuration publishes it.
struct AssetBundleInfo {
    std::string Name;       // the key it is registered under: "Action" or "Table"
    std::string File;       // absolute URL, with the path word "bundle"
    std::uint32_t Ver = 0;  // the download cache's version key
    std::uint32_t Crc = 0;  // CRC32 of the bundle file
};

// The configuration document: one JSON object with these keys, matched exactly; other keys are
// ignored.
struct ServerConfig {
    game::Notification Notification;
    AssetBundleInfo Action;
    AssetBundleInfo Table;

    // None (with the reason) when the text is not such a document.
    static std::optional<ServerConfig> FromJson(std::string_view text, std::string& error);
};

}  // namespace game
