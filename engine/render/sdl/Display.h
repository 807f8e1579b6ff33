#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/WorldService.h"
#include "engine/math/Vector2.h"
#include "engine/render/sdl/DisplayOptions.h"

namespace engine {

// One pixel as read back from the drawn frame.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// The visible client of one world: world.Emplace<Display>(options). It draws in step 10 of the frame
// (the world from the main camera, then the UI canvases above it) and turns platform input into the
// event system's queued touches, which step 3 of the next frame handles. A headless run simply has no
// Display: the game code is the same either way.
//
// Opening may fail (no display, no driver): isOpen() then reads false, nothing is drawn and the run
// goes on headless.
class Display : public WorldService {
public:
    explicit Display(DisplayOptions options = {});
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool isOpen() const;
    const DisplayOptions& options() const { return mOptions; }

    // Reads the pending platform events and queues them as input; false once the window was closed.
    // Call it before each World::Step.
    bool PumpEvents();

    void PointerEvents() override;
    void Draw() override;

    // The last drawn frame as a PNG; false (and logged) when it cannot be written.
    bool SavePng(const std::filesystem::path& file) const;
    // The pixel of the last drawn frame at a screen point (origin lower left, in the world's Screen
    // units); transparent black outside the picture.
    Rgba8 ReadPixel(Vector2 screenPoint) const;
    // The output size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

private:
    struct Impl;
    DisplayOptions mOptions;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
