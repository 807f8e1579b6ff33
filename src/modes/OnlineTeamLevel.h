#pragma once
#include <string>

#include "engine/core/Async.h"
#include "src/modes/GameLevel.h"
#include "src/records/ETeam.h"
#include "src/ui/framework/Window.h"
#include "src/units/EUnitCamp.h"

namespace game {

// The base of the three two-team modes: the battle windows, the local hero, every spawned unit's
// camp by its owner's team, and the revive countdown on the local hero's death. Each mode adds its
// goal line once loading has finished and its result window at the end.
class OnlineTeamLevel : public GameLevel {
public:
    static OnlineTeamLevel* Instance();
    // The camp of a unit whose owner is in team owner, seen by a member of team local; two members
    // without a team are friends.
    static EUnitCamp CampOf(ETeam owner, ETeam local);

    void OnAwake() override;
    void OnStart() override;
    void AddUnit(Unit& unit) override;
    void OnDead(Unit& unit) override;

protected:
    // The mode's goal line in its goal window.
    engine::FireAndForget ShowGoal(std::string goal);
    // The end of the match: once, while the clock runs, the mode's result window W bound with win.
    template <class W>
    engine::FireAndForget ShowResult(bool win) {
        if (!EndMatch(win)) co_return;
        if (W* window = co_await Window<W>::Open()) window->Bind(win);
    }
};

}  // namespace game
