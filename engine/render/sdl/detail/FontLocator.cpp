/*
 * Loads a private fontconfig configuration, lets its substitution rules complete a name pattern,
 * and returns the file of the best match, releasing pattern and configuration before it returns.
 */
#include "engine/render/sdl/detail/FontLocator.h"

#include <fontconfig/fontconfig.h>

namespace engine::sdl {

std::string LocateCjkFont() {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return file;
    // The game's texts are mostly Chinese; the SC face of the collection also covers Latin.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC:style=Regular"));
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            // The path points into the match pattern, so it must be copied into the string before
            // FcPatternDestroy.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

}  // namespace engine::sdl
