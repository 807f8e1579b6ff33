/*
 * Builds a style sheet from JSON text and looks styles up by name. A malformed document is
 * rejected as a whole, while a bad entry costs only itself.
 */
#include "engine/ui/TextStyleSheet.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

const TextStyle* TextStyleSheet::Find(std::string_view styleName) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = mStyles.find(styleName);
    return it == mStyles.end() ? nullptr : &it->second;
}

std::shared_ptr<TextStyleSheet> TextStyleSheet::FromJson(std::string_view text) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the check below
    // catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    auto styles = doc.is_object() ? doc.find("styles") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || styles == doc.end() || !styles->is_array()) {
        Log::Error("TextStyleSheet: the style sheet has no list of styles");
        return nullptr;
    }
    auto sheet = std::make_shared<TextStyleSheet>();
    for (const auto& entry : *styles) {
        // Missing or non-string members read as empty strings.
        auto text = [&](const char* key) {
            auto it = entry.find(key);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            text("name").empty()) {
            Log::Error("TextStyleSheet: a style without a name is dropped");
            continue;
        }
        TextStyle style{text("opening"), text("closing"), 0};
        if (auto adv = entry.find("advance"); adv != entry.end() && adv->is_number())
            style.advance = adv->get<float>();
        // A repeated name replaces the earlier style.
        sheet->Add(text("name"), std::move(style));
    }
    return sheet;
}

}  // namespace engine
