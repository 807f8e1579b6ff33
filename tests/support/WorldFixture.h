#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace tumbleroo::test {

// A fresh world on the virtual clock with its log captured; the world is current for the test body.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() : scope(world) { world.CaptureLog(true); }

    // Frames of 1/60 s until `seconds` of game time have passed.
    void Run(double seconds) { world.RunFor(seconds); }
    void Frame() { world.Step(1.0 / 60.0); }

    engine::World world;
    engine::World::Scope scope;
};

}  // namespace tumbleroo::test
