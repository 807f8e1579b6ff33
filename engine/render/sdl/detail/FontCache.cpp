/*
 * Renders characters with SDL_ttf and keeps the resulting textures. The constructor opens the font
 * once, and Get() switches its size and style as requests need. Without a font, Get() still works
 * but returns empty glyphs. The textures belong to the renderer, so the cache must be destroyed
 * before it.
 */
#include "engine/render/sdl/detail/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {
// Beyond this many glyphs (a long session of chat in many sizes) the cache starts over.
constexpr size_t kMaxGlyphs = 8192;
}  // namespace

FontCache::FontCache(SDL_Renderer* renderer, const std::string& file) : mRenderer(renderer) {
    if (file.empty()) {
        Log::Warning("Display: no font found; texts are not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        Log::Warning("Display: font library failed: {0}", TTF_GetError());
        return;
    }
    // Has to match the size the font is opened with, since Get() skips resizing when the two
    // agree.
    mSize = 16;
    mFont = TTF_OpenFont(file.c_str(), mSize);
    if (!mFont) {
        Log::Warning("Display: cannot open font {0}: {1}", file, TTF_GetError());
        // Balances TTF_Init at once, because the destructor calls TTF_Quit only when a font is
        // open.
        TTF_Quit();
    }
}

FontCache::~FontCache() {
    for (auto& [key, glyph] : mGlyphs)
        if (glyph.texture) SDL_DestroyTexture(glyph.texture);
    if (mFont) {
        TTF_CloseFont(mFont);
        TTF_Quit();
    }
}

// The returned reference stays valid while the cache grows, but not once it starts over, so use it
// before the next call.
const FontCache::Glyph& FontCache::Get(char32_t code, int pixelSize, bool bold, bool italic) {
    pixelSize = std::clamp(pixelSize, 2, 256);
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // Style takes the low 2 bits, size the bits above and the character those from 16 up. The
    // largest size, 256, shifts to 1024 and stays clear of the character.
    const std::uint64_t key =
        (std::uint64_t(code) << 16) | (std::uint64_t(pixelSize) << 2) | std::uint64_t(style);
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second;
    if (mGlyphs.size() >= kMaxGlyphs) {
        for (auto& [k, glyph] : mGlyphs)
            if (glyph.texture) SDL_DestroyTexture(glyph.texture);
        mGlyphs.clear();
    }
    // Stored before rendering, so a character that fails is remembered as empty and not tried
    // again.
    Glyph& glyph = mGlyphs[key];
    if (!mFont) return glyph;
    if (mSize != pixelSize) {
        TTF_SetFontSize(mFont, pixelSize);
        mSize = pixelSize;
    }
    if (mStyle != style) {
        TTF_SetFontStyle(mFont, style);
        mStyle = style;
    }
    if (!TTF_GlyphIsProvided32(mFont, static_cast<Uint32>(code))) return glyph;
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(mFont, static_cast<Uint32>(code), SDL_Color{255, 255, 255, 255});
    if (!surface) return glyph;
    glyph.texture = SDL_CreateTextureFromSurface(mRenderer, surface);
    glyph.width = surface->w;
    glyph.height = surface->h;
    SDL_FreeSurface(surface);
    return glyph;
}

}  // namespace engine::sdl
