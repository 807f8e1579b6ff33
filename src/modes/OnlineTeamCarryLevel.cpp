/*
 * Adds the goal line and the result window of the capture mode to the team level. The point itself
 * is run by KingOfTheHill, and nothing here reads its state.
 */
#include "src/modes/OnlineTeamCarryLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/ui/battle/FightTeamCarryWnd.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTeamCarryLevel>("OnlineTeamCarryLevel").Base<OnlineTeamLevel>();
}  // namespace

OnlineTeamCarryLevel* OnlineTeamCarryLevel::Instance() {
    return engine::Published<OnlineTeamCarryLevel>::Get();
}

void OnlineTeamCarryLevel::OnLoadingFinished() {
    OnlineTeamLevel::OnLoadingFinished();
    ShowGoal(kGoal);
}

void OnlineTeamCarryLevel::OnAwake() {
    engine::Published<OnlineTeamCarryLevel>::Set(this);
    OnlineTeamLevel::OnAwake();
}

void OnlineTeamCarryLevel::OnWin() {
    // ShowResult ends the match first and opens the window only if that succeeded, so a repeated
    // win or loss opens no second one.
    ShowResult<FightTeamCarryWnd>(true);
}

void OnlineTeamCarryLevel::OnLose() {
    ShowResult<FightTeamCarryWnd>(false);
}

}  // namespace game
