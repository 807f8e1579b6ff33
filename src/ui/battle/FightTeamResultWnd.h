#pragma once
// The result windows of the three team modes: the level hands over the result, and the scoreboard
// lists the own team apart from the other.
#include "src/ui/battle/FightResultWnd.h"

namespace game {

class FightTeamResultWnd : public FightResultWnd {
public:
    // The level's win or lose hook: keeps the result and starts the result sequence.
    void Bind(bool isWin);
    bool IsWin() const { return mIsWin; }

    void Awake() override;

protected:
    bool MatchWon() const override { return mIsWin; }
    std::optional<ResultRow> ResultRowFor(const LevelSetup& level) const override;
    void ListFor(const RankData& row, engine::Ref<engine::Transform>& grid,
                 engine::Ref<engine::Transform>& itemControl) const override;

    engine::Ref<engine::Transform> mGridBlue, mItemControlBlue, mGridRed, mItemControlRed;
    bool mIsWin = false;
};

}  // namespace game
