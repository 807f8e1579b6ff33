/*
 * Titles the team result window from the win flag in the request alone, without reading team
 * scores.
 */
#include "src/ui/battle/FightTeamCarryWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/SceneHelper.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<FightTeamCarryWnd>("FightTeamCarryWnd").Base<FightTeamResultWnd>();

}  // namespace

std::optional<std::string> FightTeamCarryWnd::Title() const {
    return BattleReport::CarryTitle(mRequest.IsWin);
}

}  // namespace game
