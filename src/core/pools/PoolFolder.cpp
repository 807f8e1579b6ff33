/*
 * Gives the SpawnPool on the same object a factory that builds new instances from resource
 * templates by name.
 */
#include "src/core/pools/PoolFolder.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/pool/SpawnPool.h"

namespace game {
namespace {
const auto kReg =
    engine::Reflect<PoolFolder>("PoolFolder").Base<engine::Behaviour>().Field("Folder", &PoolFolder::Folder);
}  // namespace

void PoolFolder::Awake() {
    engine::SpawnPool* pool = GetComponent<engine::SpawnPool>();
    if (!pool) return;
    // The factory is kept by the pool for later calls, so it holds a Ref to its owner and a copy
    // of the prefix; changing Folder after Awake has no effect.
    engine::Ref<engine::SpawnPool> poolRef(pool);
    // Folder "Fx" and name "Fx_Dead" give "Fx/Fx_Dead"; an empty Folder adds no slash.
    std::string prefix = Folder.empty() ? std::string() : Folder + "/";
    pool->SetFactory([poolRef, prefix](const std::string& name) -> engine::GameObject* {
        engine::SpawnPool* owner = poolRef.Get();
        if (!owner) return nullptr;
        auto& resources = engine::World::Current().Get<engine::Resources>();
        auto found = resources.Load<engine::ObjectTemplate>(prefix + name);
        if (!found) found = resources.Load<engine::ObjectTemplate>(name);
        if (!found) return nullptr;
        // Made inside the pool's idle holder, which is inactive, so the new object wakes only when
        // the pool has placed it.
        engine::Transform* idle = owner->transform().Find(owner->poolName + " (idle)");
        // Without an idle holder of that name, the pool's own transform becomes the parent.
        return engine::Instantiate(*found, idle ? idle : &owner->transform());
    });
}

}  // namespace game
