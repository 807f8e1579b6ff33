/*
 * Publishes the PvE level under its own type and ends its match. A win and a loss each do their
 * base step and then close the windows; neither opens a result window.
 */
#include "src/modes/OnlinePvELevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlinePvELevel>("OnlinePvELevel").Base<GameLevel>();
}  // namespace

OnlinePvELevel* OnlinePvELevel::Instance() {
    return engine::Published<OnlinePvELevel>::Get();
}

void OnlinePvELevel::OnAwake() {
    engine::Published<OnlinePvELevel>::Set(this);
    GameLevel::OnAwake();
}

void OnlinePvELevel::OnWin() {
    // Once the clock has stopped a further ending is ignored, so a win followed by a loss stays a
    // win.
    if (!UpdateLevelTime()) return;
    BaseLevel::OnWin();
    Window<BaseWindow>::CloseAllWindow();
}

void OnlinePvELevel::OnLose() {
    if (!UpdateLevelTime()) return;
    BaseLevel::OnLose();
    Window<BaseWindow>::CloseAllWindow();
}

}  // namespace game
