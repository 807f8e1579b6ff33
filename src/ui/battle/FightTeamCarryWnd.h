#pragma once
#include "src/ui/battle/FightTeamResultWnd.h"

namespace game {

// The result window of the capture-point mode, whose title tells whether the point was taken.
class FightTeamCarryWnd : public FightTeamResultWnd {
protected:
    std::optional<std::string> Title() const override;
};

}  // namespace game
