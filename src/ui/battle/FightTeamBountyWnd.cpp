/*
 * Titles the team result window from the teams' bounty sums, the local player's team and the win
 * flag that InitData stored.
 */
#include "src/ui/battle/FightTeamBountyWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/SceneHelper.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<FightTeamBountyWnd>("FightTeamBountyWnd").Base<FightTeamResultWnd>();

}  // namespace

std::optional<std::string> FightTeamBountyWnd::Title() const {
    return BattleReport::ScoreTitle(ETeamSum::Bountyrs, mRankDataLocal.Team, SceneHelper::RankTeamDataList(),
                                    mRequest.IsWin);
}

}  // namespace game
