#pragma once
// Stand-in: the random-skill pick, opened among the battle windows. The battle interface replaces it with its
// own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightRandomSkillWnd : public BaseWindow {};

}  // namespace game
