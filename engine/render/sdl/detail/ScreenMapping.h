#pragma once
#include <algorithm>

#include "engine/math/Vector2.h"

namespace engine::sdl {

// Screen points (the world's Screen, origin lower left) to output pixels (origin upper left) and back.
// The screen is scaled to fit the output and centred, so a window of other proportions shows bars
// instead of a stretched UI.
struct ScreenMapping {
    float logicalWidth = 1;
    float logicalHeight = 1;
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;

    static ScreenMapping Fit(Vector2 logical, int pixelWidth, int pixelHeight) {
        ScreenMapping m;
        m.logicalWidth = std::max(1.0f, logical.x);
        m.logicalHeight = std::max(1.0f, logical.y);
        m.scale = std::min(pixelWidth / m.logicalWidth, pixelHeight / m.logicalHeight);
        if (m.scale <= 0) m.scale = 1;
        m.offsetX = (pixelWidth - m.logicalWidth * m.scale) * 0.5f;
        m.offsetY = (pixelHeight - m.logicalHeight * m.scale) * 0.5f;
        return m;
    }
    Vector2 ToPixel(Vector2 screen) const {
        return {offsetX + screen.x * scale, offsetY + (logicalHeight - screen.y) * scale};
    }
    Vector2 ToScreen(Vector2 pixel) const {
        return {(pixel.x - offsetX) / scale, logicalHeight - (pixel.y - offsetY) / scale};
    }
};

}  // namespace engine::sdl
