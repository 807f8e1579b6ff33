/*
 * Copies the text and puts a zero width space behind a '<' whenever a '>' follows somewhere after
 * it and the body between them is not an emoji style tag.
 */
#include "src/ui/framework/PlayerText.h"

#include <cctype>

namespace game::PlayerText {
namespace {

constexpr std::string_view kBreak = "\xE2\x80\x8B";  // U+200B ZERO WIDTH SPACE

bool StyleName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The tag body between '<' and '>' is one of the emoji tags.
bool EmojiTag(std::string_view body) {
    if (body == "/style") return true;
    constexpr std::string_view kOpen = "style=";
    return body.starts_with(kOpen) && StyleName(body.substr(kOpen.size()));
}

}  // namespace

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] != '<') continue;
        const std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) continue;
        // For example "<b>hi" becomes '<', the break, then "b>hi", while "<style=Cat>" passes
        // unchanged; in "<<style=Cat>" just the first '<' gets a break.
        if (!EmojiTag(text.substr(i + 1, close - i - 1))) out.append(kBreak);
    }
    return out;
}

}  // namespace game::PlayerText
