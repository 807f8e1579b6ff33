#pragma once
// Stand-in: the crystal level, as far as the battle interface tells the running mode by its Instance and
// ends the match once through its win and lose hooks.
#include "src/modes/OnlineTeamLevel.h"

namespace game {

class OnlineTeamCrystalLevel : public OnlineTeamLevel {
public:
    static OnlineTeamCrystalLevel* Instance();
    void OnAwake() override;
};

}  // namespace game
