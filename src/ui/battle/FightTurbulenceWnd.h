#pragma once
// Stand-in: the free-for-all result window, opened when the match ends. The battle interface replaces it with
// its own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightTurbulenceWnd : public BaseWindow {};

}  // namespace game
