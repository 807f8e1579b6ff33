#pragma once
// Stand-in: the matchmaking window, as far as the session tests it: it only exists. The lobby replaces it
// with its own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class MatchWnd : public BaseWindow {};

}  // namespace game
