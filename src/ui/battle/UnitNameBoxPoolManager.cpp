/*
 * Lends overhead name boxes to units and takes them back, building one from the template only when
 * no idle box can be reused. Static initialisers plug the pool into the spawn, despawn and
 * scene-clearing hooks. Spawn binds a box to an anchor and a unit; Despawn unbinds and hides it
 * before listing it as idle.
 */
#include "src/ui/battle/UnitNameBoxPoolManager.h"

#include "engine/core/GameObject.h"
#include "src/core/KestrumTools.h"
#include "src/scene/PerSceneState.h"
#include "src/ui/battle/UnitNameBox.h"
#include "src/ui/framework/WindowRoot.h"
#include "src/units/OverheadBoxHooks.h"
#include "src/units/Unit.h"

namespace game {
namespace {
const bool kCleared = PerSceneState::UnitNameBoxes().Fill([] { UnitNameBoxPoolManager::Instance().Clear(); });
const bool kSpawn = OverheadBoxHooks::Spawn().Fill(
    [](engine::Transform& anchor, std::shared_ptr<Unit> owner) -> engine::Task<OverheadBox*> {
        co_return co_await UnitNameBoxPoolManager::Instance().Spawn(&anchor, std::move(owner));
    });
// The cast gives null for a box of another type, and Despawn ignores null.
const bool kDespawn = OverheadBoxHooks::Despawn().Fill(
    [](OverheadBox& box) { UnitNameBoxPoolManager::Instance().Despawn(dynamic_cast<UnitNameBox*>(&box)); });

bool Live(UnitNameBox* box) {
    return box && !box->IsDestroying() && !box->gameObject().IsDestroying();
}
}  // namespace

engine::Task<UnitNameBox*> UnitNameBoxPoolManager::Spawn(engine::Transform* target,
                                                         std::shared_ptr<Unit> owner) {
    while (!mInstances.empty()) {
        UnitNameBox* box = mInstances.back().Get();
        mInstances.pop_back();
        // The entry is already popped, so a dead box is dropped for good: with A live and B dying
        // at the back, B is discarded and A is lent.
        if (!Live(box)) continue;
        box->gameObject().SetActive(true);
        box->Target = target;
        box->Owner = owner;
        co_return box;
    }
    // The anchor may be destroyed while the template is being made, so a Ref crosses the await
    // instead of the raw pointer.
    engine::Ref<engine::Transform> targetRef(target);
    engine::Transform* hud = WindowRoot::HUD();
    if (!hud) co_return nullptr;
    engine::Transform* made = co_await KestrumTools::AddChild(kTemplate, hud);
    if (!made) co_return nullptr;
    auto* box = made->gameObject().GetComponent<UnitNameBox>();
    if (!box) co_return nullptr;
    box->Target = targetRef;
    box->Owner = owner;
    co_return box;
}

void UnitNameBoxPoolManager::Despawn(UnitNameBox* instance) {
    if (!Live(instance)) return;
    instance->Target = nullptr;
    instance->Owner.reset();
    instance->ResetState();
    instance->gameObject().SetActive(false);
    // A box returned twice must be listed once, or two units could borrow the same one.
    for (const auto& idle : mInstances)
        if (idle.Get() == instance) return;
    mInstances.emplace_back(instance);
}

void UnitNameBoxPoolManager::Clear() {
    mInstances.clear();
    engine::Transform* hud = WindowRoot::HUD();
    if (!hud) return;
    for (engine::Transform* child : hud->children()) hud->GetWorld().Destroy(&child->gameObject());
}

}  // namespace game
