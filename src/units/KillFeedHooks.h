#pragma once
// What the local player's kill and death steps ask of the battle interface, which sits above the
// units (see src/README.md, "Calling up: hooks"): each announces an event to every client of the
// room while the window that carries it is open on this client. Unfilled, nothing is announced.
#include "src/core/Hook.h"
#include "src/records/KillFeedRecords.h"

namespace game {

struct KillFeedHooks {
    // A kill line of the feed (FightKillerWnd::AddKillerMessage).
    static Hook<void(const KillerData&)>& Killer() {
        static Hook<void(const KillerData&)> hook;
        return hook;
    }
    // A kill-streak or shutdown banner (FightContinuousKillerWnd::AddMessage).
    static Hook<void(const ContinuousKillerData&)>& Streak() {
        static Hook<void(const ContinuousKillerData&)> hook;
        return hook;
    }
};

}  // namespace game
