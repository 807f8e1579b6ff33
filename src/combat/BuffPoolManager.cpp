#include "src/combat/BuffPoolManager.h"

#include "src/scene/PerSceneState.h"

namespace game {
namespace {
const bool kCleared = PerSceneState::Buffs().Fill([] { BuffPoolManager::Instance().Clear(); });
}  // namespace
}  // namespace game
