#include "src/modes/OnlineTeamCrystalLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTeamCrystalLevel>("OnlineTeamCrystalLevel").Base<OnlineTeamLevel>();
}  // namespace

OnlineTeamCrystalLevel* OnlineTeamCrystalLevel::Instance() {
    return engine::Published<OnlineTeamCrystalLevel>::Get();
}

void OnlineTeamCrystalLevel::OnAwake() {
    engine::Published<OnlineTeamCrystalLevel>::Set(this);
    OnlineTeamLevel::OnAwake();
}

}  // namespace game
