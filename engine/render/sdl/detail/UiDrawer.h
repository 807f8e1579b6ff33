#pragma once
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/render/sdl/Display.h"

namespace engine {
class Image;
class Resources;
class Text;
class World;
}  // namespace engine

namespace engine::sdl {

class FontCache;
class Painter;
class SpriteTextures;
struct DrawItem;
struct ScreenMapping;

// How a Filled image shows its fillAmount.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Images carry no fill method of their own yet, so the shape tells: a wide bar fills from the left,
// a tall one from the bottom, anything squarer (a cooldown wheel) clockwise from the top.
FillMethod FillMethodFor(Vector2 size);

// Draws the canvases of a world, graphic by graphic in drawing order: images as their sprite's picture
// (or a flat rectangle in their colour, named after the sprite when it has no picture), texts glyph by
// glyph where the text metric places them, all faded by their canvas groups.
class UiDrawer {
public:
    UiDrawer(Painter& painter, FontCache& fonts, SpriteTextures& sprites)
        : mPainter(painter), mFonts(fonts), mSprites(sprites) {}

    void Draw(World& world, const ScreenMapping& mapping);

private:
    void DrawImage(const DrawItem& item, Image& image);
    void DrawText(const DrawItem& item, Text& text);
    // A one-line string centred on a pixel, with the font's own advances.
    void DrawLabel(std::string_view utf8, Vector2 center, int pixelSize, Rgba8 color);

    Painter& mPainter;
    FontCache& mFonts;
    SpriteTextures& mSprites;
    const ScreenMapping* mMapping = nullptr;
    Resources* mResources = nullptr;
};

}  // namespace engine::sdl
