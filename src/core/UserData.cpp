/*
 * Registers UserData by name with engine::Component as its reflected base.
 */
#include "src/core/UserData.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<UserData>("UserData").Base<engine::Component>();
}  // namespace
}  // namespace game
