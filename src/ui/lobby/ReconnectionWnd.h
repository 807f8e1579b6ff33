#pragma once
// The lobby windows the session tests, opens or refreshes, in the smallest form it needs: the
// matchmaking and private room windows only exist, the hero detail window has nothing to redraw, and
// the reconnection window loads the room's level 2 s after it opens. The lobby replaces them with its own.
#include "engine/core/Routine.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class MatchWnd : public BaseWindow {};

class RoomWnd : public BaseWindow {};

class HeroDetailWnd : public BaseWindow {
public:
    void Init() {}
};

class ReconnectionWnd : public BaseWindow {
public:
    static constexpr float kLoadDelay = 2.0f;
    void Start() override;
    engine::Routine LoadRoomLevel();
};

}  // namespace game
