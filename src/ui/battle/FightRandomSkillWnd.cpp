#include "src/ui/battle/FightRandomSkillWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightRandomSkillWnd>("FightRandomSkillWnd").Base<BaseWindow>();
}  // namespace
}  // namespace game
