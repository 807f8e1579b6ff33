#pragma once
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

class Settings;

// How the visible client opens. The UI is always laid out at the reference resolution (the world's
// Screen), and the picture is scaled to the window, letterboxed, so resizing the window never moves a
// widget and headless and drawn runs see the same screen.
struct DisplayOptions {
    int windowWidth = 1280;
    int windowHeight = 720;
    Vector2 referenceResolution{1920, 1080};
    // Draw into a memory surface instead of a window: screenshots and tests, no display needed.
    bool offscreen = false;
    // SDL's software renderer even where an accelerated one exists (the offscreen mode always uses it).
    bool softwareRenderer = false;
    // A TrueType/OpenType file; empty asks fontconfig for Noto Sans CJK.
    std::string fontFile;
    std::string title = "Tumbleroo";

    // Keys: "Display.Width", "Display.Height", "Display.ReferenceWidth", "Display.ReferenceHeight",
    // "Display.Software" (int, 0 or 1), "Display.Font" (string). Missing keys keep the defaults.
    static DisplayOptions FromSettings(const Settings& settings);
};

}  // namespace engine
