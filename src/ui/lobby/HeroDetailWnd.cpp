/*
 * Registers the window type and its base class with engine reflection.
 */
#include "src/ui/lobby/HeroDetailWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<HeroDetailWnd>("HeroDetailWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
