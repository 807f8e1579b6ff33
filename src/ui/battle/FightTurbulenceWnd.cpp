/*
 * Adapts the shared result window to a match without teams: the title is the current scene's name,
 * the result row is looked up by the request's rank, and a single list is found in Awake.
 */
#include "src/ui/battle/FightTurbulenceWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/SceneHelper.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<FightTurbulenceWnd>("FightTurbulenceWnd").Base<FightResultWnd>();

}  // namespace

void FightTurbulenceWnd::Awake() {
    FightResultWnd::Awake();
    BindList("Image/ScrollView/Viewport/Content", mGrid, mItemControl);
}

std::optional<ResultRow> FightTurbulenceWnd::ResultRowFor(const LevelSetup& level) const {
    return BattleReport::PlaceRow(level, mRequest.Rank);
}

std::optional<std::string> FightTurbulenceWnd::Title() const {
    return SceneHelper::CurrentScene().Name;
}

// The record is ignored, so each one gets the same grid and item template.
void FightTurbulenceWnd::ListFor(const RankData&, engine::Ref<engine::Transform>& grid,
                                 engine::Ref<engine::Transform>& itemControl) const {
    grid = mGrid;
    itemControl = mItemControl;
}

}  // namespace game
