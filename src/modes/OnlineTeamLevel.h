#pragma once
// Stand-in: the base of the three team levels, as far as the battle interface tells the running mode by its
// Instance and ends the match once through its win and lose hooks.
#include "src/modes/GameLevel.h"

namespace game {

class OnlineTeamLevel : public GameLevel {
public:
    static OnlineTeamLevel* Instance();
    void OnAwake() override;
    void OnWin() override;
    void OnLose() override;
};

}  // namespace game
