#pragma once
// Stand-in: the off-screen arrows, opened last among the battle windows. The battle interface replaces it
// with its own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightArrowWnd : public BaseWindow {};

}  // namespace game
