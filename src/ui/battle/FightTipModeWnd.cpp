#include "src/ui/battle/FightTipModeWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightTipModeWnd>("FightTipModeWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
