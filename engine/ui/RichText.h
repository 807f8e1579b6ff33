#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class TextStyleSheet;

// One drawn character of a rich text, with the formatting in force where it stands.
struct RichGlyph {
    char32_t code = 0;  // '\n' ends a line; U+FFFC stands for a style's picture
    float size = 0;
    float advance = 0;  // width in the text's units
    Color color;
    bool bold = false;
    bool italic = false;
    int link = -1;  // index into the parsed links, or -1
};

struct RichLink {
    std::string id;
    std::string text;  // the visible characters inside the link
};

struct RichTextLayout {
    std::vector<RichGlyph> glyphs;
    std::vector<RichLink> links;
    std::string plainText;  // the text without its tags
};

// The rich-text markup of the game's texts: <color=#RRGGBB[AA]|name>, <size=N|N%|Nem>, <b>, <i>,
// <style=Name> (expanded from the style sheet) and <link=id>, each closed by </tag>. Tags take no
// width; a '<' that does not open a known, well-formed tag is plain text.
//
// The text metric is deterministic so that layouts and link hits are the same on every machine:
// a CJK or full-width character (and an emoji) is one em wide, any other character half an em, an
// em being the font size in force; a line is as high as its largest character.
namespace RichText {

RichTextLayout Parse(std::string_view text, float fontSize, Color color, const TextStyleSheet* styles,
                     bool richText = true);
bool IsWide(char32_t code);
// Decodes UTF-8; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);

}  // namespace RichText
}  // namespace engine
