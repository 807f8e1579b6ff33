#pragma once
// Pictures of a road's client as the player sees it, drawn by the client's own offscreen drawer:
// when TUMBLEROO_ROAD_SHOTS names a folder, a shot gives the client world a display of its
// screen's size and writes the frame it drew as a PNG there. Without it nothing is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "engine/render/sdl/Display.h"
#include "engine/ui/Screen.h"

namespace tumbleroo::test::road {

class RoadShots {
public:
    RoadShots() {
        if (const char* folder = std::getenv("TUMBLEROO_ROAD_SHOTS")) mFolder = folder;
    }

    // The world draws from now on (the display lives as long as the world); a few frames later
    // its picture goes to the file of that name.
    void Take(LobbyClients& c, engine::World& world, const std::string& file) {
        if (mFolder.empty()) return;
        engine::Display* display = world.Find<engine::Display>();
        if (!display) {
            const engine::Screen screen = world.Get<engine::Screen>();
            engine::DisplayOptions options;
            options.offscreen = true;
            options.windowWidth = screen.width;
            options.windowHeight = screen.height;
            options.referenceResolution = {static_cast<float>(screen.width),
                                           static_cast<float>(screen.height)};
            display = &world.Emplace<engine::Display>(options);
            ASSERT_TRUE(display->isOpen()) << "no offscreen display for " << file;
        }
        for (int frame = 0; frame < kFrames; ++frame) c.Frame();
        std::filesystem::create_directories(mFolder);
        EXPECT_TRUE(display->SavePng(mFolder / file)) << "the picture " << file << " was not written";
    }

private:
    static constexpr int kFrames = 3;
    std::filesystem::path mFolder;
};

}  // namespace tumbleroo::test::road
