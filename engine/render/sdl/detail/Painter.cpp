/*
 * Draws filled polygons, lines and textures through SDL's renderer. Filled shapes become a vertex
 * array plus triangle indices from one shared helper and go to SDL_RenderGeometry. Blend mode and
 * colour are set again before the draws that depend on them, so calls can come in any order.
 */
#include "engine/render/sdl/detail/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine::sdl {

Rgba8 ToRgba8(Color c) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128. The clamp comes first because a float outside
    // the byte's range must not be cast.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

namespace {

SDL_Color ToSdl(Rgba8 c) {
    return {c.r, c.g, c.b, c.a};
}

// Needs at least three points, since count - 2 is unsigned and would wrap. Five points give the
// triangles 0-1-2, 0-2-3 and 0-3-4.
std::vector<int> FanIndices(size_t count) {
    std::vector<int> indices;
    indices.reserve((count - 2) * 3);
    for (size_t i = 1; i + 1 < count; ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    return indices;
}

}  // namespace

void Painter::Clear(Rgba8 color) {
    SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, 255);
    SDL_RenderClear(mRenderer);
}

void Painter::FillFan(std::span<const Vector2> points, Rgba8 color) {
    if (points.size() < 3 || color.a == 0) return;
    std::vector<SDL_Vertex> vertices(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        vertices[i] = {{points[i].x, points[i].y}, ToSdl(color), {0, 0}};
    std::vector<int> indices = FanIndices(points.size());
    // Geometry without a texture takes its blend mode from the renderer; with a texture, the
    // texture's own mode counts.
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(mRenderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::FillTexturedFan(SDL_Texture* texture, std::span<const Vector2> points,
                              std::span<const Vector2> uvs, Rgba8 tint) {
    if (points.size() < 3 || points.size() != uvs.size() || tint.a == 0) return;
    std::vector<SDL_Vertex> vertices(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        vertices[i] = {{points[i].x, points[i].y}, ToSdl(tint), {uvs[i].x, uvs[i].y}};
    std::vector<int> indices = FanIndices(points.size());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(mRenderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::Lines(std::span<const Vector2> points, bool closed, Rgba8 color) {
    if (points.size() < 2 || color.a == 0) return;
    // A closed line needs its first point again at the end: four corners become five points and
    // four segments.
    std::vector<SDL_FPoint> line(points.size() + (closed ? 1 : 0));
    for (size_t i = 0; i < points.size(); ++i) line[i] = {points[i].x, points[i].y};
    if (closed) line.back() = line.front();
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLinesF(mRenderer, line.data(), static_cast<int>(line.size()));
}

void Painter::Blit(SDL_Texture* texture, float x, float y, float width, float height, Rgba8 tint) {
    if (!texture || tint.a == 0) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The tint stays on the texture after the call, so it is set each time; otherwise a glyph
    // shared by two texts would keep the colour of the last one.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_FRect dst{x, y, width, height};
    SDL_RenderCopyF(mRenderer, texture, nullptr, &dst);
}

}  // namespace engine::sdl
