/*
 * Base for tests that draw offscreen and check the result by reading pixels back. The constructor
 * mounts a temporary content folder as the resource root, Open puts a Display into the world, and
 * the remaining helpers add picture files, build labels and compare or count colours. A test opens
 * the display, builds its objects and runs a frame before it reads a pixel, since the pixels show
 * what that frame drew.
 */
#pragma once
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/render/sdl/Display.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempDir.h"

namespace tumbleroo::test {

// An offscreen display of 1280x720 pixels over a screen of the same size (one pixel per screen
// point, so a screen point reads back exactly), with a content folder of its own.
class DisplayFixture : public UiFixture {
protected:
    static constexpr engine::Rgba8 kBackground{28, 32, 40, 255};

    DisplayFixture() {
        content.Write("resources/.keep", "");
        world.Get<engine::Resources>().Mount(content.Path());
    }

    engine::Display& Open(engine::Vector2 reference = {1280, 720}, int width = 1280, int height = 720) {
        engine::DisplayOptions options;
        options.offscreen = true;
        options.windowWidth = width;
        options.windowHeight = height;
        options.referenceResolution = reference;
        auto& display = world.Emplace<engine::Display>(options);
        EXPECT_TRUE(display.isOpen());
        return display;
    }
    // copy_file without options throws if the target already exists, so a given relative path can
    // be copied only once per test.
    void CopyAsset(const std::string& file, const std::string& relative) {
        std::filesystem::create_directories((content / relative).parent_path());
        std::filesystem::copy_file(
            std::filesystem::path(TUMBLEROO_SOURCE_DIR) / "tests/engine/render/sdl/data" / file,
            content / relative);
        world.Get<engine::Resources>().Mount(content.Path());
    }
    engine::Text& Label(const char* name, engine::GameObject& parent, engine::Vector2 position,
                        engine::Vector2 size, const char* text, int fontSize) {
        auto& label = Rect(name, parent, position, size).AddComponent<engine::Text>();
        label.text = text;
        label.fontSize = fontSize;
        label.alignment = engine::TextAnchor::MiddleCenter;
        return label;
    }
    // Pixels of the screen rectangle (lower-left corner, size) for which pred holds.
    template <class Pred>
    int Count(engine::Display& display, engine::Vector2 corner, engine::Vector2 size, Pred pred) {
        int n = 0;
        // The added half samples the centre of each one-point cell, away from pixel borders. A
        // 300x60 area takes 18000 reads, and a fractional size is cut down to whole points.
        for (int y = 0; y < static_cast<int>(size.y); ++y)
            for (int x = 0; x < static_cast<int>(size.x); ++x)
                if (pred(display.ReadPixel({corner.x + x + 0.5f, corner.y + y + 0.5f}))) ++n;
        return n;
    }
    // Alpha is not compared. The channels widen to int before the subtraction, so a negative
    // difference does not wrap.
    static bool Near(engine::Rgba8 a, engine::Rgba8 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    TempDir content;
};

}  // namespace tumbleroo::test
