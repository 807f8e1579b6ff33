#pragma once
// Stand-in: the bounty mode's level, in the smallest form that makes its scene a running battle.
#include "src/modes/GameLevel.h"

namespace game {

class OnlineTeamBountyLevel : public GameLevel {};

}  // namespace game
