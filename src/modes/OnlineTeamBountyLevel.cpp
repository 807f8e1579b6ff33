#include "src/modes/OnlineTeamBountyLevel.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<OnlineTeamBountyLevel>("OnlineTeamBountyLevel").Base<GameLevel>();

}  // namespace
}  // namespace game
