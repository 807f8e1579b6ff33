/*
 * Keeps weak references to the registered pools, finds them by their current name and once a frame
 * has each live one carry out its due despawns.
 */
#include "engine/pool/PoolManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/pool/SpawnPool.h"

namespace engine {

SpawnPool* PoolManager::Find(std::string_view poolName) const {
    for (const Ref<SpawnPool>& r : mPools)
        if (SpawnPool* p = r.Get(); p && !p->IsDestroying() && p->poolName == poolName) return p;
    return nullptr;
}

void PoolManager::Register(SpawnPool& pool) {
    // Names are read at lookup: a pool made by code gets its name after it woke.
    if (std::find(mPools.begin(), mPools.end(), Ref<SpawnPool>(pool)) == mPools.end())
        mPools.emplace_back(pool);
}

void PoolManager::Unregister(SpawnPool& pool) {
    std::erase(mPools, Ref<SpawnPool>(pool));
}

void PoolManager::BeforeRoutines() {
    std::erase_if(mPools, [](const Ref<SpawnPool>& r) { return !r; });
    const double now = World::Current().Time().time;
    // Looped over as a copy because despawn callbacks may register or unregister pools; a pool
    // destroyed meanwhile gives null from Get and is skipped.
    std::vector<Ref<SpawnPool>> pools = mPools;
    for (const Ref<SpawnPool>& r : pools)
        if (SpawnPool* p = r.Get()) p->DespawnDue(now);
}

}  // namespace engine
