#pragma once
// Stand-in: the revive countdown, opened when the local hero dies while the match runs. The battle interface
// replaces it with its own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightReviveWnd : public BaseWindow {};

}  // namespace game
