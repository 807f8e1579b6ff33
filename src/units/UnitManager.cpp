#include "src/units/UnitManager.h"

#include "src/scene/PerSceneState.h"

namespace game {
namespace {
const bool kCleared = PerSceneState::Units().Fill([] { UnitManager::Instance().Clear(); });
}  // namespace
}  // namespace game
