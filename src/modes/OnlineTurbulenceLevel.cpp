#include "src/modes/OnlineTurbulenceLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTurbulenceLevel>("OnlineTurbulenceLevel").Base<GameLevel>();
}  // namespace

OnlineTurbulenceLevel* OnlineTurbulenceLevel::Instance() {
    return engine::Published<OnlineTurbulenceLevel>::Get();
}

void OnlineTurbulenceLevel::OnAwake() {
    engine::Published<OnlineTurbulenceLevel>::Set(this);
    GameLevel::OnAwake();
}

void OnlineTurbulenceLevel::OnWin() {
    if (!UpdateLevelTime()) return;
    BaseLevel::OnWin();
    Window<BaseWindow>::CloseAllWindow();
}

void OnlineTurbulenceLevel::OnLose() {
    if (!UpdateLevelTime()) return;
    BaseLevel::OnLose();
    Window<BaseWindow>::CloseAllWindow();
}

}  // namespace game
