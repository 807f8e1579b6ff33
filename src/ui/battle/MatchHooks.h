#pragma once
// What the battle interface asks of the running level, which sits above it (see src/README.md,
// "Calling up: hooks"). The level classes of modes/ fill these; unfilled, no mode runs and there is
// no capture point.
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
    // The state of the carry mode's capture point (KingOfTheHill's Instance); none without one.
    static Hook<std::optional<CapturePointState>()>& CapturePoint() {
        static Hook<std::optional<CapturePointState>()> hook;
        return hook;
    }
};

}  // namespace game
