#include "src/combat/ActionManager.h"

#include "src/scene/PerSceneState.h"

namespace game {
namespace {
const bool kCleared = PerSceneState::Actions().Fill([] { ActionManager::Instance().Clear(); });
}  // namespace
}  // namespace game
