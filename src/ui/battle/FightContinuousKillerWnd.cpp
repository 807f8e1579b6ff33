#include "src/ui/battle/FightContinuousKillerWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightContinuousKillerWnd>("FightContinuousKillerWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
