/*
 * Registers the window's class with reflection as a BaseWindow, nothing more.
 */
#include "src/ui/battle/FightArrowWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightArrowWnd>("FightArrowWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
