#include "src/ui/lobby/MatchWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<MatchWnd>("MatchWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
