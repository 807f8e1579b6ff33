/*
 * Fills the per-scene targets hook during static initialisation with a call to Clear.
 */
#include "src/modes/TargetManager.h"

#include "src/scene/PerSceneState.h"

namespace game {
namespace {
const bool kCleared = PerSceneState::Targets().Fill([] { TargetManager::Instance().Clear(); });
}  // namespace
}  // namespace game
