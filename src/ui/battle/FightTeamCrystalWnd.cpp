/*
 * Titles the team result window from the teams' crystal sums, the local player's team and the win
 * flag that InitData stored.
 */
#include "src/ui/battle/FightTeamCrystalWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/SceneHelper.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<FightTeamCrystalWnd>("FightTeamCrystalWnd").Base<FightTeamResultWnd>();

}  // namespace

std::optional<std::string> FightTeamCrystalWnd::Title() const {
    return BattleReport::ScoreTitle(ETeamSum::Crystals, mRankDataLocal.Team, SceneHelper::RankTeamDataList(),
                                    mRequest.IsWin);
}

}  // namespace game
