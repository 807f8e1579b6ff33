/*
 * Picks the time source of the level: the shared server stamp during a match, the client's own
 * seconds elsewhere.
 */
#include "src/modes/LevelClock.h"

#include "src/net/session/ServerStamp.h"

namespace game::LevelClock {

int LevelTime(bool inGame, std::uint32_t serverStamp, std::int32_t matchStart, float localSeconds) {
    // An elapsed 61999 gives 61.
    if (inGame) return ServerStamp::Elapsed(serverStamp, matchStart) / 1000;
    return static_cast<int>(localSeconds);
}

}  // namespace game::LevelClock
