/*
 * Adds the goal line and the result window of the crystal mode to the team level. Only the texts
 * and the window type differ from the other team modes; the order of the ending is fixed in
 * ShowResult.
 */
#include "src/modes/OnlineTeamCrystalLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/ui/battle/FightTeamCrystalWnd.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTeamCrystalLevel>("OnlineTeamCrystalLevel").Base<OnlineTeamLevel>();
}  // namespace

OnlineTeamCrystalLevel* OnlineTeamCrystalLevel::Instance() {
    return engine::Published<OnlineTeamCrystalLevel>::Get();
}

void OnlineTeamCrystalLevel::OnLoadingFinished() {
    OnlineTeamLevel::OnLoadingFinished();
    ShowGoal(kGoal);
}

void OnlineTeamCrystalLevel::OnAwake() {
    // Needed besides the base's publishing: the scoreboard and the battle interface recognise this
    // mode by its own Instance.
    engine::Published<OnlineTeamCrystalLevel>::Set(this);
    OnlineTeamLevel::OnAwake();
}

void OnlineTeamCrystalLevel::OnWin() {
    ShowResult<FightTeamCrystalWnd>(true);
}

void OnlineTeamCrystalLevel::OnLose() {
    ShowResult<FightTeamCrystalWnd>(false);
}

}  // namespace game
