/*
 * Measures a label and places its glyphs from the parsed rich text. Layout parses the string with
 * the chosen style sheet, and Lines splits the glyphs into rows with their widths and heights.
 * Measured caches the overall size for the preferred width and height, while GlyphBoxes and
 * FindIntersectingLink parse again on each call.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {
const auto kReg = Reflect<Text>("Text")
                      .Base<Graphic>()
                      .Field("text", &Text::text)
                      .Field("fontSize", &Text::fontSize)
                      .Field("alignment", &Text::alignment)
                      .Field("richText", &Text::richText);

struct Line {
    size_t begin, end;  // glyph range
    float width = 0;
    float height = 0;
};

// Splits the glyphs at newlines, which belong to no line: "a\nb" gives the ranges 0..1 and 2..3,
// ends excluded. There is at least one line, even without glyphs. A line is as tall as its largest
// glyph, and one without height takes the font size.
std::vector<Line> Lines(const RichTextLayout& layout, float fontSize) {
    std::vector<Line> lines{{0, 0}};
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const RichGlyph& g = layout.glyphs[i];
        if (g.code == '\n') {
            lines.back().end = i;
            lines.push_back({i + 1, i + 1});
            continue;
        }
        lines.back().end = i + 1;
        lines.back().width += g.advance;
        lines.back().height = std::max(lines.back().height, g.size);
    }
    for (Line& l : lines)
        if (l.height <= 0) l.height = fontSize;
    return lines;
}
}  // namespace

const TextStyleSheet* Text::Styles() const {
    if (styleSheet) return styleSheet.get();
    const TextSettings* settings = GetWorld().Find<TextSettings>();
    return settings ? settings->defaultStyleSheet.get() : nullptr;
}

RichTextLayout Text::Layout() const {
    return RichText::Parse(text, static_cast<float>(fontSize), color, Styles(), richText);
}

Vector2 Text::Measured() const {
    const TextStyleSheet* styles = Styles();
    const unsigned version = styles ? styles->version() : 0;
    // The cache key leaves out the colour, which does not affect the size. The sheet's version is
    // part of it because a style added to the same sheet leaves the pointer equal while the widths
    // may change.
    Measure& m = mMeasure;
    if (m.valid && m.fontSize == fontSize && m.richText == richText && m.styles == styles &&
        m.stylesVersion == version && m.text == text)
        return m.size;
    Vector2 size;
    for (const Line& l : Lines(Layout(), static_cast<float>(fontSize))) {
        size.x = std::max(size.x, l.width);
        size.y += l.height;
    }
    // Lines yields one row of font height even for an empty string; an empty label must report no
    // height.
    if (text.empty()) size.y = 0;
    m = {text, fontSize, richText, styles, version, size, true};
    return size;
}

float Text::preferredWidth() const {
    return Measured().x;
}

float Text::preferredHeight() const {
    return Measured().y;
}

std::vector<Rect> Text::GlyphBoxes() {
    RichTextLayout layout = Layout();
    std::vector<Line> lines = Lines(layout, static_cast<float>(fontSize));
    Rect r = rectTransform().rect();
    float total = 0;
    for (const Line& l : lines) total += l.height;
    const int a = static_cast<int>(alignment);
    // The anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2 and row
    // 1.
    const int column = a % 3, row = a / 3;
    // Local y grows upwards, and rows are laid from top downwards. For a rectangle from -50 to 50
    // and rows totalling 40, top is 50, 20 or -10 for upper, middle and lower.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + total / 2 : r.yMin() + total;
    std::vector<Rect> boxes(layout.glyphs.size());
    for (const Line& l : lines) {
        float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - l.width / 2 : r.xMax() - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            boxes[i] = {x, top - l.height, layout.glyphs[i].advance, l.height};
            x += layout.glyphs[i].advance;
        }
        top -= l.height;
    }
    return boxes;
}

int Text::FindIntersectingLink(Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    if (!RectTransformUtility::ScreenToLocalPointInRectangle(rectTransform(), screenPoint, camera, local))
        return -1;
    RichTextLayout layout = Layout();
    std::vector<Rect> boxes = GlyphBoxes();
    // Both lists come from the same parse input, so index i means the same glyph in each. Newlines
    // never get a placed box, and glyphs without width cannot be hit.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (layout.glyphs[i].link >= 0 && boxes[i].width > 0 && boxes[i].Contains(local))
            return layout.glyphs[i].link;
    return -1;
}

}  // namespace engine
