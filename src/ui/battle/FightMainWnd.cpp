#include "src/ui/battle/FightMainWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightMainWnd>("FightMainWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
