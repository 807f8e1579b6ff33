/*
 * Parses marked-up text into glyphs, links and plain text in a single pass. Text is decoded to
 * code points and walked by Run, which hands each bracketed body to Tag and emits whatever Tag
 * refuses as ordinary characters. Open tags live on stacks, one per kind, and a glyph copies the
 * top of each stack when it is emitted, so a tag affects just what follows it. Style tags feed the
 * sheet's markup back through Run one level deeper, sharing the same stacks and output.
 */
#include "engine/ui/RichText.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/ui/TextStyleSheet.h"

namespace engine::RichText {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kObject = 0xFFFC;
// Styles may name other styles; a sheet that names itself must not recurse without end.
constexpr int kMaxStyleDepth = 8;

// Characters outside ASCII become '?', which occurs in none of the tag names, so such a name
// matches nothing and its tag stays plain text.
std::string Lower(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) out += (c < 128) ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
    return out;
}

std::string Utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

// Names are compared exactly, so the caller lowers the value first. An empty optional makes the
// whole tag plain text.
std::optional<Color> ParseColor(const std::string& value) {
    if (!value.empty() && value[0] == '#') return Color::FromHtml(value);
    struct Named {
        const char* name;
        Color color;
    };
    static constexpr Named kNames[] = {{"red", Color::Red()},       {"green", Color::Green()},
                                       {"blue", Color::Blue()},     {"white", Color::White()},
                                       {"black", Color::Black()},   {"yellow", Color::Yellow()},
                                       {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}}};
    for (const Named& n : kNames)
        if (value == n.name) return n.color;
    return std::nullopt;
}

// The number must reach the end of the text, so "12px" is refused instead of being read as 12, and
// so are infinities and NaN.
std::optional<float> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

class Parser {
public:
    Parser(float fontSize, Color color, const TextStyleSheet* styles, bool rich)
        : mFontSize(fontSize), mStyles(styles), mRich(rich) {
        // The base colour and size sit at the bottom of their stacks and Close keeps them there,
        // so back() always has an entry to read.
        mColors.push_back(color);
        mSizes.push_back(fontSize);
    }

    void Run(std::u32string_view text, int depth) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (mRich && text[i] == '<') {
                size_t close = text.find('>', i + 1);
                // When the body is refused, just the '<' is emitted and the scan goes on with the
                // next character. In "<b<i>" the body "b<i" is unknown, so '<' and 'b' are drawn
                // and the italic tag is still found.
                if (close != std::u32string_view::npos && Tag(text.substr(i + 1, close - i - 1), depth)) {
                    i = close;
                    continue;
                }
            }
            Emit(text[i], -1);
        }
    }

    RichTextLayout Take() { return std::move(mOut); }

private:
    void Emit(char32_t code, float advance) {
        RichGlyph g;
        g.code = code;
        g.size = mSizes.back();
        // A negative advance asks for the standard metric: at size 20 a wide character takes 20
        // and any other 10. A given advance is used as it stands, and a line break takes no width.
        g.advance = code == '\n' ? 0 : advance >= 0 ? advance : (IsWide(code) ? g.size : g.size * 0.5f);
        g.color = mColors.back();
        g.bold = mBold > 0;
        g.italic = mItalic > 0;
        g.link = mLinks.empty() ? -1 : mLinks.back();
        mOut.glyphs.push_back(g);
        // A picture has a glyph but no characters, so it stays out of the plain text and the
        // link's text.
        if (code == kObject) return;
        AppendUtf8(mOut.plainText, code);
        if (g.link >= 0) AppendUtf8(mOut.links[static_cast<size_t>(g.link)].text, code);
    }

    // True when the text between '<' and '>' is a tag we know; it is then consumed.
    bool Tag(std::u32string_view body, int depth) {
        if (body.empty()) return false;
        if (body[0] == '/') return Close(Lower(body.substr(1)), depth);
        size_t eq = body.find('=');
        std::string name = Lower(body.substr(0, eq));
        std::string value;
        if (eq != std::u32string_view::npos) {
            std::u32string_view raw = body.substr(eq + 1);
            // One matching pair of quotes is dropped; a lone or mismatched quote remains part of
            // the value.
            if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
                raw = raw.substr(1, raw.size() - 2);
            value = Utf8(raw);
        }
        const bool hasValue = eq != std::u32string_view::npos;
        if (name == "b" && !hasValue) return ++mBold, true;
        if (name == "i" && !hasValue) return ++mItalic, true;
        if (name == "color" && hasValue) {
            std::string lowered;
            for (char c : value) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto c = ParseColor(lowered);
            if (!c) return false;
            mColors.push_back(*c);
            return true;
        }
        if (name == "size" && hasValue) {
            auto size = ParseSize(value);
            if (!size) return false;
            mSizes.push_back(*size);
            return true;
        }
        if (name == "link" && hasValue) {
            // The index is taken before the entry is added, so it names the new link. Closing a
            // link pops this stack but leaves the entry in the output, where earlier glyphs still
            // refer to it.
            mLinks.push_back(static_cast<int>(mOut.links.size()));
            mOut.links.push_back({value, ""});
            return true;
        }
        if (name == "style" && hasValue) {
            const TextStyle* style = mStyles ? mStyles->Find(value) : nullptr;
            // An unknown or too deeply nested style is pushed as null, so that its closing tag
            // pops this entry and not that of an outer style.
            mStyleStack.push_back(depth < kMaxStyleDepth ? style : nullptr);
            if (!mStyleStack.back()) return true;  // an unknown style draws nothing
            Run(RichTextDecode(style->opening), depth + 1);
            // Emitted after the opening markup has run, so a size set there scales the picture: an
            // advance of 1.5 at size 20 gives 30.
            if (style->advance > 0) Emit(kObject, style->advance * mSizes.back());
            return true;
        }
        return false;
    }

    // A known closing tag is consumed even when nothing is open, so a stray one is not drawn. As
    // each kind has its own stack or counter, tags of different kinds may close in any order.
    bool Close(const std::string& name, int depth) {
        auto pop = [](auto& stack, size_t keep) {
            if (stack.size() > keep) stack.pop_back();
            return true;
        };
        if (name == "b") return mBold = mBold > 0 ? mBold - 1 : 0, true;
        if (name == "i") return mItalic = mItalic > 0 ? mItalic - 1 : 0, true;
        if (name == "color") return pop(mColors, 1);
        if (name == "size") return pop(mSizes, 1);
        if (name == "link") return pop(mLinks, 0);
        if (name == "style") {
            if (mStyleStack.empty()) return true;
            const TextStyle* style = mStyleStack.back();
            // Popped before the closing markup runs, so a style end tag inside that markup closes
            // the next style out and does not find this one again.
            mStyleStack.pop_back();
            if (style) Run(RichTextDecode(style->closing), depth + 1);
            return true;
        }
        return false;
    }

    // Percentages and signed values count from the size in force, em from the base font size. With
    // a base of 20 and a current size of 30, "50%" gives 15, "2em" 40, "+5" 35 and "12" 12. A
    // result of zero or less is refused, and the tag is then drawn as text.
    std::optional<float> ParseSize(const std::string& value) const {
        std::optional<float> v;
        float current = mSizes.back();
        if (value.size() > 1 && value.back() == '%') {
            if ((v = ParseNumber(value.substr(0, value.size() - 1)))) *v = current * *v / 100;
        } else if (value.size() > 2 && value.compare(value.size() - 2, 2, "em") == 0) {
            if ((v = ParseNumber(value.substr(0, value.size() - 2)))) *v = mFontSize * *v;
        } else if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
            if ((v = ParseNumber(value))) *v = current + *v;
        } else {
            v = ParseNumber(value);
        }
        if (!v || *v <= 0) return std::nullopt;
        return v;
    }

    static std::u32string RichTextDecode(const std::string& s) { return DecodeUtf8(s); }

    float mFontSize;
    const TextStyleSheet* mStyles;
    bool mRich;
    std::vector<Color> mColors;
    std::vector<float> mSizes;
    std::vector<int> mLinks;
    std::vector<const TextStyle*> mStyleStack;
    int mBold = 0;
    int mItalic = 0;
    RichTextLayout mOut;
};

}  // namespace

// The full-width range stops at U+FF60, so the half-width forms from U+FF61 on count as half an
// em.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::u32string DecodeUtf8(std::string_view s) {
    // The smallest code point allowed for 0 to 3 continuation bytes; a lower one is an overlong
    // encoding and is refused.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += b;
            ++i;
            continue;
        }
        int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A bad lead byte or a sequence cut off by the end costs one replacement and one byte, so
        // decoding resumes at the very next byte and i always advances.
        if (extra < 0 || i + static_cast<size_t>(extra) >= n) {
            out += kReplacement;
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more
        // bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t code = b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            unsigned char cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (cont & 0xC0) == 0x80;
            code = (code << 6) | (cont & 0x3F);
        }
        // Surrogates and values past U+10FFFF are refused too. The overlong pair C0 80 yields two
        // replacements, as 80 is then read again as a lead byte.
        if (!ok || code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += kReplacement;
            ++i;
            continue;
        }
        out += code;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Does no range check: the caller passes a code point up to U+10FFFF, as DecodeUtf8 produces.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

RichTextLayout Parse(std::string_view text, float fontSize, Color color, const TextStyleSheet* styles,
                     bool richText) {
    // With richText false the parser never looks for tags, so each '<' is drawn as it stands.
    Parser parser(fontSize, color, styles, richText);
    parser.Run(DecodeUtf8(text), 0);
    return parser.Take();
}

}  // namespace engine::RichText
