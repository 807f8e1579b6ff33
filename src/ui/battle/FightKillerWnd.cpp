#include "src/ui/battle/FightKillerWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightKillerWnd>("FightKillerWnd").Base<BaseWindow>();
}  // namespace

void FightKillerWnd::AddJoinPlayer(const std::string&) {}

}  // namespace game
