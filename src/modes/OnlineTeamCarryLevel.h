#pragma once
// Stand-in: the carry level, as far as the battle interface tells the running mode by its Instance and
// ends the match once through its win and lose hooks.
#include "src/modes/OnlineTeamLevel.h"

namespace game {

class OnlineTeamCarryLevel : public OnlineTeamLevel {
public:
    static OnlineTeamCarryLevel* Instance();
    void OnAwake() override;
};

}  // namespace game
