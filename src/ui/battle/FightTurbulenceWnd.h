#pragma once
#include "src/ui/battle/FightResultWnd.h"

namespace game {

// The free-for-all's result window: every finished match counts as a win, the result row goes by
// place, and one list holds everybody. It starts its result sequence itself.
class FightTurbulenceWnd : public FightResultWnd {
public:
    void Awake() override;
    void Start() override { InitData(); }

protected:
    bool MatchWon() const override { return true; }
    std::optional<ResultRow> ResultRowFor(const LevelSetup& level) const override;
    std::optional<std::string> Title() const override;
    void ListFor(const RankData& row, engine::Ref<engine::Transform>& grid,
                 engine::Ref<engine::Transform>& itemControl) const override;

private:
    engine::Ref<engine::Transform> mGrid, mItemControl;
};

}  // namespace game
