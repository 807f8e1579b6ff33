#pragma once
// Stand-in: the battle HUD, opened first among the battle windows. The battle interface replaces it with its
// own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightMainWnd : public BaseWindow {};

}  // namespace game
