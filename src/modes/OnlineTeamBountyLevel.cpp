/*
 * Adds the goal line and the result window of the bounty mode to the team level. Everything else,
 * from the start of the battle to the revive countdown, comes from the base classes.
 */
#include "src/modes/OnlineTeamBountyLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/ui/battle/FightTeamBountyWnd.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTeamBountyLevel>("OnlineTeamBountyLevel").Base<OnlineTeamLevel>();
}  // namespace

OnlineTeamBountyLevel* OnlineTeamBountyLevel::Instance() {
    return engine::Published<OnlineTeamBountyLevel>::Get();
}

void OnlineTeamBountyLevel::OnLoadingFinished() {
    OnlineTeamLevel::OnLoadingFinished();
    ShowGoal(kGoal);
}

void OnlineTeamBountyLevel::OnAwake() {
    // The base call publishes the same object as OnlineTeamLevel and GameLevel too, so a lookup by
    // any of these types finds it.
    engine::Published<OnlineTeamBountyLevel>::Set(this);
    OnlineTeamLevel::OnAwake();
}

void OnlineTeamBountyLevel::OnWin() {
    ShowResult<FightTeamBountyWnd>(true);
}

void OnlineTeamBountyLevel::OnLose() {
    ShowResult<FightTeamBountyWnd>(false);
}

}  // namespace game
