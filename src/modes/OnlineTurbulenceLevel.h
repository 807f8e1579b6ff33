#pragma once
#include "engine/core/Async.h"
#include "src/modes/GameLevel.h"

namespace game {

// The free-for-all mode: every player fights every other. Its rooms are joined while the match
// runs, and the clock counts from the room's match start, so a late joiner plays the time left.
// Every unit this client does not own is an enemy; the result window is the same win or lose.
class OnlineTurbulenceLevel : public GameLevel {
public:
    static OnlineTurbulenceLevel* Instance();

    void OnAwake() override;
    void OnStart() override;
    void OnWin() override;
    void OnLose() override;
    void AddUnit(Unit& unit) override;
    void OnDead(Unit& unit) override;

private:
    engine::FireAndForget ShowResult(bool win);
};

}  // namespace game
