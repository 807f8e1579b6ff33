#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextStyleSheet.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label. The string is kept verbatim, tags included; what is drawn and measured is the parsed rich
// text (see RichText.h for the markup and the metric). Lines break only at '\n'.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // Styles for <style=...>; none uses the world's default sheet (TextSettings).
    std::shared_ptr<TextStyleSheet> styleSheet;

    float preferredWidth() const;
    float preferredHeight() const;
    RichTextLayout Layout() const;
    // The links of the text in order of appearance.
    std::vector<RichLink> links() const { return Layout().links; }
    // Index of the link under the screen point seen through camera, or -1.
    int FindIntersectingLink(Vector2 screenPoint, const Camera* camera);
    // Boxes of the drawn glyphs in the rectangle's local units, in glyph order.
    std::vector<Rect> GlyphBoxes();

private:
    const TextStyleSheet* Styles() const;
    // The preferred size, measured again only when what it depends on changed: fitters ask every
    // layout pass.
    Vector2 Measured() const;

    struct Measure {
        std::string text;
        int fontSize = 0;
        bool richText = false;
        const TextStyleSheet* styles = nullptr;
        unsigned stylesVersion = 0;
        Vector2 size;
        bool valid = false;
    };
    mutable Measure mMeasure;
};

}  // namespace engine
