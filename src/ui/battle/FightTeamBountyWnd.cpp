#include "src/ui/battle/FightTeamBountyWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightTeamBountyWnd>("FightTeamBountyWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
