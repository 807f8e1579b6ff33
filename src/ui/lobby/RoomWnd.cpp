/*
 * Registers the private room window with the engine's reflection as a BaseWindow.
 */
#include "src/ui/lobby/RoomWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<RoomWnd>("RoomWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
