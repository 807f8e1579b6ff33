#include "src/ui/battle/FightReviveWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightReviveWnd>("FightReviveWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
