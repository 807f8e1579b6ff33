/*
 * Reads pixels back from the renderer, either the whole output into a surface saved as PNG or a
 * single pixel. Both ask for RGBA32, whose bytes lie in the order red, green, blue, alpha on any
 * machine. Reading back is slow and must happen while the picture is still in the render target.
 */
#include "engine/render/sdl/detail/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine::sdl {

bool WritePng(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("Display: no picture to write to {0}", file.string());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (ok) {
        // The picture is opaque; what the renderer left in the alpha channel is not part of it.
        auto* bytes = static_cast<Uint8*>(surface->pixels);
        // Rows are stepped by pitch, which may be larger than w * 4.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bytes[y * surface->pitch + x * 4 + 3] = 255;
        ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    }
    if (!ok) Log::Error("Display: cannot write {0}: {1}", file.string(), SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

Rgba8 ReadPixel(SDL_Renderer* renderer, int x, int y) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || x < 0 || y < 0 || x >= w || y >= h)
        return {};
    Uint8 rgba[4] = {0, 0, 0, 0};
    SDL_Rect rect{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return {};
    // Alpha is forced to 255, which tells a black pixel that was read from the transparent result
    // of a failed read.
    return {rgba[0], rgba[1], rgba[2], 255};
}

}  // namespace engine::sdl
