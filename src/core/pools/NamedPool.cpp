/*
 * Wraps spawning and despawning on a named pool, with both going through Find, which logs a
 * missing pool so that they can simply stop.
 */
#include "src/core/pools/NamedPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/PoolManager.h"

namespace game {

engine::SpawnPool* NamedPool::Find() const {
    engine::SpawnPool* pool = engine::World::Current().Get<engine::PoolManager>().Find(mPool);
    if (!pool) engine::Log::Error("{0}: 找不到资源池[{1}]!", mHelper, mPool);
    return pool;
}

engine::Transform* NamedPool::Spawn(
    const std::function<engine::Transform*(engine::SpawnPool&)>& spawn) const {
    engine::SpawnPool* pool = Find();
    return pool ? spawn(*pool) : nullptr;
}

void NamedPool::Despawn(engine::Transform& instance, float delay) const {
    engine::SpawnPool* pool = Find();
    if (!pool) return;
    // Checked at the time of the call, even when the return itself is delayed.
    if (!pool->IsSpawned(instance)) {
        engine::Log::Error("{0}: [{1}]资源未通过[{2}]实例!", mHelper, instance.gameObject().name(), mPool);
        return;
    }
    // Negative delays become 0.
    pool->Despawn(instance, delay > 0 ? delay : 0);
}

}  // namespace game
