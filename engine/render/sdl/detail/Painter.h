#pragma once
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/sdl/Display.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

Rgba8 ToRgba8(Color c);

// The few primitives both drawers need, in output pixels (origin upper left), over one SDL renderer.
// Everything is alpha-blended.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : mRenderer(renderer) {}

    void Clear(Rgba8 color);
    // A convex polygon (or a fan around its first point).
    void FillFan(std::span<const Vector2> points, Rgba8 color);
    // The same with a texture: one uv per point, tinted.
    void FillTexturedFan(SDL_Texture* texture, std::span<const Vector2> points, std::span<const Vector2> uvs,
                         Rgba8 tint);
    void Lines(std::span<const Vector2> points, bool closed, Rgba8 color);
    // An upright texture at a pixel rectangle.
    void Blit(SDL_Texture* texture, float x, float y, float width, float height, Rgba8 tint);

    SDL_Renderer* renderer() const { return mRenderer; }

private:
    SDL_Renderer* mRenderer;
};

}  // namespace engine::sdl
