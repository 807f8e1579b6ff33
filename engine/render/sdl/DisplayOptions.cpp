/*
 * Builds display options from stored settings, starting from the struct's defaults. Offscreen mode
 * and the title are not read from settings.
 */
#include "engine/render/sdl/DisplayOptions.h"

#include "engine/platform/Settings.h"

namespace engine {

DisplayOptions DisplayOptions::FromSettings(const Settings& settings) {
    DisplayOptions o;
    // Values out of any sensible range (a hand-edited file) fall back to the defaults.
    auto size = [&](const char* key, int fallback) {
        int v = settings.GetInt(key, fallback);
        // Both limits are included. A width of 50 gives the default 1280, while 64 is kept.
        return v >= 64 && v <= 16384 ? v : fallback;
    };
    o.windowWidth = size("Display.Width", o.windowWidth);
    o.windowHeight = size("Display.Height", o.windowHeight);
    o.referenceResolution.x =
        static_cast<float>(size("Display.ReferenceWidth", static_cast<int>(o.referenceResolution.x)));
    o.referenceResolution.y =
        static_cast<float>(size("Display.ReferenceHeight", static_cast<int>(o.referenceResolution.y)));
    o.softwareRenderer = settings.GetInt("Display.Software", 0) != 0;
    // Left empty, the Display constructor looks for a font itself.
    o.fontFile = settings.GetString("Display.Font", "");
    return o;
}

}  // namespace engine
