#include "src/ui/battle/FightTeamCrystalWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightTeamCrystalWnd>("FightTeamCrystalWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
