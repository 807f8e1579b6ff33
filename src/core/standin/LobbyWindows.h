#pragma once
// The lobby windows the session tests, opens or refreshes. Private rooms and the hero detail window
// are still in their smallest forms: the private room only exists and the hero detail window has
// nothing to redraw.
#include "src/ui/framework/BaseWindow.h"
#include "src/ui/lobby/MatchWnd.h"
#include "src/ui/lobby/ReconnectionWnd.h"

namespace game {

class RoomWnd : public BaseWindow {};

class HeroDetailWnd : public BaseWindow {
public:
    void Init() {}
};

}  // namespace game
