#pragma once
#include "engine/core/Async.h"
#include "src/modes/BaseLevel.h"

namespace game {

// The base of the battle levels: publishes GameLevel::Instance, by which the rest of the client
// knows a battle runs, and announces the local player's join in the kill feed once loading has
// finished.
class GameLevel : public BaseLevel {
public:
    static GameLevel* Instance();
    void OnLoadingFinished() override;
    void OnAwake() override;

protected:
    // The start of the team and free-for-all modes: their battle windows, each open before the
    // next opens (one whose template cannot be made is passed over), then the local hero, then
    // multi-touch on.
    engine::FireAndForget StartBattle();
    // The end of the match here: false when the clock does not run (the match already ended, or
    // loading has not finished); else the clock stops (win or lose) and every window of the UI
    // layer closes, so the caller opens its result window.
    bool EndMatch(bool win);
    // The revive countdown when the dead unit is the local hero.
    engine::FireAndForget OpenReviveFor(Unit& unit);
};

}  // namespace game
