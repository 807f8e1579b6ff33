#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace engine::sdl {

// One font file rendered into white glyph textures, cached by character, pixel size and style, so a
// frame of text is only texture copies (the tint is applied when drawing).
class FontCache {
public:
    FontCache(SDL_Renderer* renderer, const std::string& file);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    bool isLoaded() const { return mFont != nullptr; }

    struct Glyph {
        SDL_Texture* texture = nullptr;  // none for a character the font cannot draw
        int width = 0;
        int height = 0;
    };
    // Sizes are clamped to 2..256 pixels.
    const Glyph& Get(char32_t code, int pixelSize, bool bold, bool italic);

private:
    SDL_Renderer* mRenderer;
    _TTF_Font* mFont = nullptr;
    int mSize = 0;
    int mStyle = 0;
    std::unordered_map<std::uint64_t, Glyph> mGlyphs;
};

}  // namespace engine::sdl
