#pragma once
#include <string>

namespace engine::sdl {

// The file of a font that covers Chinese, Japanese and Korean as well as Latin (Noto Sans CJK), found
// through fontconfig; the best match fontconfig offers when none is installed, empty when it has
// nothing at all.
std::string LocateCjkFont();

}  // namespace engine::sdl
