// [modes] The level clock as every client of a match reads it: in a joined battle room from the
// service's 32-bit stamp and the room's match start, elsewhere from the local clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "src/modes/LevelClock.h"

namespace {

TEST(LevelClock, WholeSecondsFromTheRoomsStartOrTheLocalClock) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        bool inGame;
        std::uint32_t stamp;
        std::int32_t start;
        float local;
        int expected;
    };
    const Case cases[] = {
        {"1999 ms after the start", true, 11999, 10000, 0, 1},
        {"2000 ms after the start", true, 12000, 10000, 0, 2},
        {"the start itself", true, 10000, 10000, 0, 0},
        {"the local clock does not count in a room", true, 15000, 10000, 99.9f, 5},
        {"a stamp a little before the start (clocks differ) reads 0", true, 9500, 10000, 0, 0},
        {"a stamp 1.5 s before the start rounds toward zero", true, 8500, 10000, 0, -1},
        {"the start as a negative int, the stamp wrapped past zero", true, 1000, -1000, 0, 2},
        {"the stamp past the int's largest value", true, static_cast<std::uint32_t>(kMax) + 5000u, kMax, 0,
         5},
        {"the stamp at the top of its range, the start near it", true, 0xFFFFFFFFu, -3001, 0, 3},
        {"outside a room: the local clock truncated", false, 12000, 10000, 2.99f, 2},
        {"outside a room before loading has finished", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::LevelClock::LevelTime(c.inGame, c.stamp, c.start, c.local), c.expected) << c.what;
}

}  // namespace
