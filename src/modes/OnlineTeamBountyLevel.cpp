#include "src/modes/OnlineTeamBountyLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTeamBountyLevel>("OnlineTeamBountyLevel").Base<OnlineTeamLevel>();
}  // namespace

OnlineTeamBountyLevel* OnlineTeamBountyLevel::Instance() {
    return engine::Published<OnlineTeamBountyLevel>::Get();
}

void OnlineTeamBountyLevel::OnAwake() {
    engine::Published<OnlineTeamBountyLevel>::Set(this);
    OnlineTeamLevel::OnAwake();
}

}  // namespace game
