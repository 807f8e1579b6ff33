#include "src/ui/battle/FightTeamCarryWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightTeamCarryWnd>("FightTeamCarryWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
