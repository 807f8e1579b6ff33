/*
 * Gives the result sequence its two-team form: one bound list per side, a result set from outside,
 * and rows routed by team.
 */
#include "src/ui/battle/FightTeamResultWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<FightTeamResultWnd>("FightTeamResultWnd").Base<FightResultWnd>();

}  // namespace

void FightTeamResultWnd::Awake() {
    // Must come first, since BindList searches under the mTap it finds.
    FightResultWnd::Awake();
    BindList("Image/VerticalLaytoutGroup/ScrollViewBlue/Viewport/Content", mGridBlue, mItemControlBlue);
    BindList("Image/VerticalLaytoutGroup/ScrollViewRed/Viewport/Content", mGridRed, mItemControlRed);
}

void FightTeamResultWnd::Bind(bool isWin) {
    // Stored before InitData starts, which reads it through MatchWon.
    mIsWin = isWin;
    InitData();
}

std::optional<ResultRow> FightTeamResultWnd::ResultRowFor(const LevelSetup& level) const {
    return BattleReport::TeamRow(level, mRequest.IsWin);
}

void FightTeamResultWnd::ListFor(const RankData& row, engine::Ref<engine::Transform>& grid,
                                 engine::Ref<engine::Transform>& itemControl) const {
    // Sides are relative to the viewer: the local player's team is listed in blue whatever its
    // number.
    const bool own = row.Team == mRankDataLocal.Team;
    grid = own ? mGridBlue : mGridRed;
    itemControl = own ? mItemControlBlue : mItemControlRed;
}

}  // namespace game
