#include "src/ui/lobby/UserInfoWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<UserInfoWnd>("UserInfoWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
