#pragma once
// The level clock as every client of a match reads it.
#include <cstdint>

namespace game::LevelClock {

// Whole seconds since the match start. In a joined battle room: the service's stamp minus the room's
// "C1", in 32-bit arithmetic (the stamp wraps and so does the difference, alike on every client),
// divided by 1000 toward zero. Anywhere else: the local clock, truncated.
int LevelTime(bool inGame, std::uint32_t serverStamp, std::int32_t matchStart, float localSeconds);

}  // namespace game::LevelClock
