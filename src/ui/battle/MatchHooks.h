#pragma once
// What the battle interface asks of the running level, which sits above it (see src/README.md,
// "Calling up: hooks"). The level classes of modes/ fill these; unfilled, no mode runs, there is no
// level time, no capture point, and the end of a match reaches no level.
#include <optional>

#include "src/core/Hook.h"
#include "src/records/CapturePointState.h"
#include "src/ui/battle/MatchClock.h"

namespace game {

struct MatchHooks {
    // The running battle mode, by the level classes' Instance (free-for-all, bounty, crystal, carry,
    // PvE, tested in that order).
    static Hook<EMatchMode()>& Mode() {
        static Hook<EMatchMode()> hook;
        return hook;
    }
    // LevelTime of the running level; none without a level object.
    static Hook<std::optional<int>()>& LevelTime() {
        static Hook<std::optional<int>()> hook;
        return hook;
    }
    // The state of the carry mode's capture point (KingOfTheHill's Instance); none without one.
    static Hook<std::optional<CapturePointState>()>& CapturePoint() {
        static Hook<std::optional<CapturePointState>()> hook;
        return hook;
    }
    // The running level's OnWin or OnLose.
    static Hook<void(EMatchOutcome)>& End() {
        static Hook<void(EMatchOutcome)> hook;
        return hook;
    }
};

}  // namespace game
