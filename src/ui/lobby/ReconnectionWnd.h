#pragma once
#include "engine/core/Routine.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// Shown once the session has rejoined a running match after a reconnection: the room's level
// loads 2 s later (the loader resumes the paused incoming queue).
class ReconnectionWnd : public BaseWindow {
public:
    static constexpr float kLoadDelay = 2.0f;
    void Start() override;
    engine::Routine LoadRoomLevel();
};

}  // namespace game
