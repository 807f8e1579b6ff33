#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

// Named styles for the <style=Name> tag of rich text: the markup a style opens and closes with, and
// the width (in ems) of the picture it draws, since a style often stands for a glyph of the art (a
// damage digit, an emoji) that the markup itself does not spell out.
struct TextStyle {
    std::string opening;
    std::string closing;
    float advance = 0;
};

class TextStyleSheet : public Asset {
public:
    // {"styles": [{"name": "Crit_1", "opening": "<color=#FF0000>", "closing": "</color>", "advance": 1}]};
    // entries without a name are logged and dropped, a document of another shape gives none.
    static std::shared_ptr<TextStyleSheet> FromJson(std::string_view text);

    void Add(std::string styleName, TextStyle style) {
        mStyles[std::move(styleName)] = std::move(style);
        ++mVersion;
    }
    const TextStyle* Find(std::string_view styleName) const;
    size_t size() const { return mStyles.size(); }
    // Counts the changes, so that a measure taken with the sheet knows when it is stale.
    unsigned version() const { return mVersion; }

private:
    std::map<std::string, TextStyle, std::less<>> mStyles;
    unsigned mVersion = 0;
};

// The style sheet texts use when they name none, per world.
struct TextSettings {
    std::shared_ptr<TextStyleSheet> defaultStyleSheet;
};

}  // namespace engine
