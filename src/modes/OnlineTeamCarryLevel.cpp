#include "src/modes/OnlineTeamCarryLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTeamCarryLevel>("OnlineTeamCarryLevel").Base<OnlineTeamLevel>();
}  // namespace

OnlineTeamCarryLevel* OnlineTeamCarryLevel::Instance() {
    return engine::Published<OnlineTeamCarryLevel>::Get();
}

void OnlineTeamCarryLevel::OnAwake() {
    engine::Published<OnlineTeamCarryLevel>::Set(this);
    OnlineTeamLevel::OnAwake();
}

}  // namespace game
