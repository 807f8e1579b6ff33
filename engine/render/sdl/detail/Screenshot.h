#pragma once
#include <filesystem>

#include "engine/render/sdl/Display.h"

struct SDL_Renderer;

namespace engine::sdl {

// The renderer's current picture as a PNG file; false (and logged) on failure.
bool WritePng(SDL_Renderer* renderer, const std::filesystem::path& file);
// One output pixel (origin upper left); transparent black outside the output.
Rgba8 ReadPixel(SDL_Renderer* renderer, int x, int y);

}  // namespace engine::sdl
