#pragma once
// Stand-in: the reconnection window, as far as the session opens it: it loads the room's level 2 s
// after it opens. The lobby replaces it with its own.
#include "engine/core/Routine.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class ReconnectionWnd : public BaseWindow {
public:
    static constexpr float kLoadDelay = 2.0f;
    void Start() override;
    engine::Routine LoadRoomLevel();
};

}  // namespace game
