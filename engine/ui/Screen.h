#pragma once

namespace engine {

// The screen of one world in pixels, origin at the lower-left corner. The visible client writes the
// window's size; headless runs keep the default.
struct Screen {
    int width = 1280;
    int height = 720;
};

}  // namespace engine
