/*
 * Draws a world's UI by walking its graphics in drawing order and sending images and texts down
 * separate paths. Both project world positions through the item to screen points and then through
 * the mapping to output pixels. An image becomes a polygon cut from the unit square by its fill
 * amount. A text is drawn in two passes: first its glyphs are measured in pixels, then they are
 * painted in runs. Draw sets the mapping and resources that the helpers read, so they work only
 * during that call.
 */
#include "engine/render/sdl/detail/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/sdl/detail/DrawOrder.h"
#include "engine/render/sdl/detail/FontCache.h"
#include "engine/render/sdl/detail/Painter.h"
#include "engine/render/sdl/detail/ScreenMapping.h"
#include "engine/render/sdl/detail/SpriteTextures.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine::sdl {
namespace {

// The part of the unit square (u right, v up) a fill shows, as a fan around its first point.
std::vector<Vector2> FillPolygon(FillMethod method, float amount) {
    // The outline runs lower left, upper left, upper right, lower right, the same order as the
    // image's corners.
    if (amount >= 1) return {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    switch (method) {
        case FillMethod::Horizontal:
            return {{0, 0}, {0, 1}, {amount, 1}, {amount, 0}};
        case FillMethod::Vertical:
            return {{0, 0}, {0, amount}, {1, amount}, {1, 0}};
        case FillMethod::Radial360:
            break;
    }
    // Clockwise from twelve o'clock; the square's edges are straight between its corners, so the
    // outline only needs the start, the corners passed and the end.
    auto onSquare = [](float turns) {
        // Sine for x and cosine for y make zero point up and turns run clockwise. Scaling the
        // larger component to 0.5 puts the point on the square's edge: 0.25 turns gives direction
        // (1, 0) and the point (1, 0.5).
        const float a = turns * 2 * 3.14159265f;
        const float dx = std::sin(a), dy = std::cos(a);
        const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vector2{0.5f + dx * t, 0.5f + dy * t};
    };
    // For an amount of 0.5 the fan is the centre, (0.5, 1), then the passed corners (1, 1) and (1,
    // 0), and the end (0.5, 0).
    std::vector<Vector2> fan{{0.5f, 0.5f}, onSquare(0)};
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
        if (corner < amount) fan.push_back(onSquare(corner));
    fan.push_back(onSquare(amount));
    return fan;
}

// Brightness as the eye weighs it, green most and blue least; it decides between dark and light
// label ink.
float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace

// A side must be more than one and a half times the other to count as a bar: 300 by 100 fills
// horizontally, while 150 by 100 is still radial.
FillMethod FillMethodFor(Vector2 size) {
    if (size.x > size.y * 1.5f) return FillMethod::Horizontal;
    if (size.y > size.x * 1.5f) return FillMethod::Vertical;
    return FillMethod::Radial360;
}

void UiDrawer::Draw(World& world, const ScreenMapping& mapping) {
    // Only the address is kept, so the caller's mapping must live until Draw returns.
    mMapping = &mapping;
    mResources = &world.Get<Resources>();
    for (const DrawItem& item : CollectGraphics(world)) {
        if (auto* image = dynamic_cast<Image*>(item.graphic))
            DrawImage(item, *image);
        else if (auto* text = dynamic_cast<Text*>(item.graphic))
            DrawText(item, *text);
    }
}

void UiDrawer::DrawImage(const DrawItem& item, Image& image) {
    const Color color = image.DrawnColor();
    if (color.a <= 0) return;
    RectTransform& rect = image.rectTransform();
    std::array<Vector3, 4> world = rect.GetWorldCorners();
    Vector2 px[4];
    // A single corner that is not in front of the camera drops the whole image, as its projected
    // point would be of no use.
    for (int i = 0; i < 4; ++i) {
        Vector3 s = item.ToScreen(world[i]);
        if (s.z <= 0) return;  // behind the camera
        px[i] = mMapping->ToPixel({s.x, s.y});
    }
    // Corners: lower left, upper left, upper right, lower right.
    auto at = [&](Vector2 uv) { return px[0] + (px[3] - px[0]) * uv.x + (px[1] - px[0]) * uv.y; };
    const bool filled = image.type == ImageType::Filled;
    if (filled && image.fillAmount() <= 0) return;
    // Images of other types pass 1 and so get the full rectangle, whatever their fill amount.
    std::vector<Vector2> unit = FillPolygon(FillMethodFor(rect.size()), filled ? image.fillAmount() : 1.0f);
    std::vector<Vector2> points(unit.size());
    for (size_t i = 0; i < unit.size(); ++i) points[i] = at(unit[i]);

    SDL_Texture* texture = image.sprite ? mSprites.Find(*mResources, image.sprite->name()) : nullptr;
    if (texture) {
        std::vector<Vector2> uvs(unit.size());
        // The unit square has v up while texture rows run down, so the lower left corner (0, 0)
        // reads the texture at (0, 1). Taking uvs from the same points makes a partial fill cut
        // the picture instead of squeezing it.
        for (size_t i = 0; i < unit.size(); ++i) uvs[i] = {unit[i].x, 1 - unit[i].y};
        mPainter.FillTexturedFan(texture, points, uvs, ToRgba8(color));
        return;
    }
    mPainter.FillFan(points, ToRgba8(color));
    if (!image.sprite || image.sprite->name().empty()) return;
    // A sprite without its picture: name it, small, so a screen is still readable.
    const float height = std::abs(px[1].y - px[0].y);
    if (height < 8) return;
    // A height of 30 pixels gives 10.5, cut to size 10; from 40 pixels on the label stays at 14.
    const int size = static_cast<int>(std::clamp(height * 0.35f, 8.0f, 14.0f));
    Color ink =
        Luminance(color) > 0.5f ? Color(0.1f, 0.1f, 0.1f, color.a) : Color(0.95f, 0.95f, 0.95f, color.a);
    DrawLabel(image.sprite->name(), (px[0] + px[2]) * 0.5f, size, ToRgba8(ink));
}

void UiDrawer::DrawText(const DrawItem& item, Text& text) {
    if (text.text.empty() || !mFonts.isLoaded()) return;
    const float alpha = CanvasGroup::CombinedAlpha(text.gameObject());
    if (alpha <= 0) return;
    RichTextLayout layout = text.Layout();
    std::vector<Rect> boxes = text.GlyphBoxes();
    text.rectTransform().SyncChain();  // glyphs are placed through the plain transform below
    const Transform& t = text.transform();
    // The shorter of the two lists bounds the loop, so an index is valid in both.
    const size_t count = std::min(layout.glyphs.size(), boxes.size());

    // One glyph after projection. A null image with size 0 marks something not to draw, a null
    // image with a positive size a style's picture. The pointers lead into the local layout and
    // the font cache, so both must keep their glyphs in place until the second pass is done.
    struct Placed {
        const RichGlyph* glyph;
        const FontCache::Glyph* image;
        Vector2 center;  // of the metric's box, in pixels
        float left, right, size;
    };
    std::vector<Placed> placed;
    placed.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const RichGlyph& g = layout.glyphs[i];
        // Line breaks keep an entry without an image, which ends any run of narrow characters at
        // that point.
        if (g.code == '\n') {
            placed.push_back({&g, nullptr, {}, 0, 0, 0});
            continue;
        }
        const Rect& box = boxes[i];
        auto px = [&](float x, float y, bool& ok) {
            Vector3 s = item.ToScreen(t.TransformPoint({x, y, 0}));
            ok = ok && s.z > 0;
            return mMapping->ToPixel({s.x, s.y});
        };
        bool ok = true;
        // The box is measured between the middles of opposite sides, so its height in pixels stays
        // right when the text is rotated or scaled.
        const Vector2 b = px(box.center().x, box.yMin(), ok), u = px(box.center().x, box.yMax(), ok);
        const Vector2 l = px(box.xMin(), box.center().y, ok), r = px(box.xMax(), box.center().y, ok);
        const float size = (u - b).Magnitude();
        if (!ok || size < 2) {
            placed.push_back({&g, nullptr, {}, 0, 0, 0});
            continue;
        }
        const FontCache::Glyph* image = nullptr;
        // U+FFFC is Unicode's object replacement character; it stands for an inline picture, so no
        // font glyph is fetched.
        if (g.code != 0xFFFC)
            image = &mFonts.Get(g.code, static_cast<int>(std::lround(size)), g.bold, g.italic);
        placed.push_back({&g, image, (b + u) * 0.5f, std::min(l.x, r.x), std::max(l.x, r.x), size});
    }

    // The metric gives every narrow character half an em; drawn that way Latin words crowd or
    // gape. A run of narrow characters is drawn with the font's own advances instead, centred on
    // the span the metric gives the run, so it stays where layouts and link hits expect it.
    for (size_t i = 0; i < placed.size();) {
        const Placed& first = placed[i];
        if (!first.image && first.size <= 0) {
            ++i;
            continue;
        }
        // The run grows while the neighbours are narrow, have an image and the same size, and lie
        // on the same line to within half a pixel. A wide character or a picture stays a run of
        // one.
        size_t end = i + 1;
        if (!RichText::IsWide(first.glyph->code) && first.image)
            while (end < placed.size() && placed[end].image && !RichText::IsWide(placed[end].glyph->code) &&
                   placed[end].size == first.size && std::abs(placed[end].center.y - first.center.y) < 0.5f)
                ++end;
        float natural = 0;
        for (size_t k = i; k < end; ++k)
            natural += placed[k].image ? static_cast<float>(placed[k].image->width) : 0;
        const float spanCenter = (first.left + placed[end - 1].right) * 0.5f;
        // Widths 6, 4 and 5 sum to 15; over a span from 100 to 130, centred at 115, the run starts
        // at 107.5. A lone glyph is centred on its own box instead.
        float x = end - i > 1 ? spanCenter - natural * 0.5f : 0;
        for (size_t k = i; k < end; ++k) {
            const Placed& p = placed[k];
            Color c = p.glyph->color;
            c.a *= alpha;
            const float width = p.image ? static_cast<float>(p.image->width) : 0;
            const float left = end - i > 1 ? x : p.center.x - width * 0.5f;
            // The pen moves on before the skip below, so a space still takes up its width inside a
            // run.
            x += width;
            if (c.a <= 0 || p.glyph->code == ' ' || p.glyph->code == 0x3000) continue;
            if (!p.image) {  // a style's picture: a placeholder square
                const float h = p.size * 0.4f;
                const Vector2 sq[4] = {{p.center.x - h, p.center.y - h},
                                       {p.center.x - h, p.center.y + h},
                                       {p.center.x + h, p.center.y + h},
                                       {p.center.x + h, p.center.y - h}};
                mPainter.FillFan(sq, ToRgba8(c));
                continue;
            }
            if (!p.image->texture) continue;
            // Position is rounded to whole pixels so the glyph's bitmap is not smeared by
            // filtering.
            mPainter.Blit(p.image->texture, std::round(left), std::round(p.center.y - p.image->height * 0.5f),
                          width, static_cast<float>(p.image->height), ToRgba8(c));
        }
        i = end;
    }
}

// Goes over the glyphs twice, since the total width must be known before the first one can be
// placed. The pointers kept between the passes rely on the cache not moving glyphs while it adds
// others.
void UiDrawer::DrawLabel(std::string_view utf8, Vector2 center, int pixelSize, Rgba8 color) {
    if (!mFonts.isLoaded()) return;
    std::u32string codes = RichText::DecodeUtf8(utf8);
    std::vector<const FontCache::Glyph*> glyphs;
    float width = 0;
    for (char32_t code : codes) {
        const FontCache::Glyph& g = mFonts.Get(code, pixelSize, false, false);
        glyphs.push_back(&g);
        width += static_cast<float>(g.width);
    }
    float x = std::round(center.x - width * 0.5f);
    for (const FontCache::Glyph* g : glyphs) {
        // Blit ignores a null texture, so a glyph without a picture leaves a gap of its width.
        mPainter.Blit(g->texture, x, std::round(center.y - g->height * 0.5f), static_cast<float>(g->width),
                      static_cast<float>(g->height), color);
        x += static_cast<float>(g->width);
    }
}

}  // namespace engine::sdl
