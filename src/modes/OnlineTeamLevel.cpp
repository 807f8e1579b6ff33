#include "src/modes/OnlineTeamLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTeamLevel>("OnlineTeamLevel").Base<GameLevel>();
}  // namespace

OnlineTeamLevel* OnlineTeamLevel::Instance() {
    return engine::Published<OnlineTeamLevel>::Get();
}

void OnlineTeamLevel::OnAwake() {
    engine::Published<OnlineTeamLevel>::Set(this);
    GameLevel::OnAwake();
}

void OnlineTeamLevel::OnWin() {
    if (!UpdateLevelTime()) return;
    BaseLevel::OnWin();
    Window<BaseWindow>::CloseAllWindow();
}

void OnlineTeamLevel::OnLose() {
    if (!UpdateLevelTime()) return;
    BaseLevel::OnLose();
    Window<BaseWindow>::CloseAllWindow();
}

}  // namespace game
