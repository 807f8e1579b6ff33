#pragma once
#include "src/ui/battle/FightTeamResultWnd.h"

namespace game {

// The result window of the crystal mode, where each team scores the crystals its members carry.
class FightTeamCrystalWnd : public FightTeamResultWnd {
protected:
    std::optional<std::string> Title() const override;
};

}  // namespace game
