#pragma once
// Stand-in: the bounty level, as far as the battle interface tells the running mode by its Instance and
// ends the match once through its win and lose hooks.
#include "src/modes/OnlineTeamLevel.h"

namespace game {

class OnlineTeamBountyLevel : public OnlineTeamLevel {
public:
    static OnlineTeamBountyLevel* Instance();
    void OnAwake() override;
};

}  // namespace game
