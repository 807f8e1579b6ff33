#include "src/ui/battle/FightTurbulenceWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightTurbulenceWnd>("FightTurbulenceWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
