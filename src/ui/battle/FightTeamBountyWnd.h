#pragma once
#include "src/ui/battle/FightTeamResultWnd.h"

namespace game {

// The result window of the bounty mode, where each team scores the bounty the other team's players lost.
class FightTeamBountyWnd : public FightTeamResultWnd {
protected:
    std::optional<std::string> Title() const override;
};

}  // namespace game
