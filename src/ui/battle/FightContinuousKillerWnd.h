#pragma once
// Stand-in: the kill-streak banner, opened among the battle windows. The battle interface replaces it with
// its own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightContinuousKillerWnd : public BaseWindow {};

}  // namespace game
