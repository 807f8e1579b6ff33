#include "src/ui/battle/UnitNameBoxPoolManager.h"

#include "engine/core/GameObject.h"
#include "src/scene/PerSceneState.h"
#include "src/ui/framework/WindowRoot.h"

namespace game {
namespace {
const bool kCleared = PerSceneState::UnitNameBoxes().Fill([] { UnitNameBoxPoolManager::Instance().Clear(); });
}  // namespace

void UnitNameBoxPoolManager::Clear() {
    engine::Transform* hud = WindowRoot::HUD();
    if (!hud) return;
    for (engine::Transform* child : hud->children()) hud->GetWorld().Destroy(&child->gameObject());
}

}  // namespace game
