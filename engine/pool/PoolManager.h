#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"

namespace engine {

class SpawnPool;

// The world's table of pools by name (world.Get<PoolManager>()). Pools enter it when they wake and
// leave it when destroyed; names are read at lookup and the first pool of a name wins. It carries out delayed
// despawns in step 6.
class PoolManager : public WorldService {
public:
    SpawnPool* Find(std::string_view poolName) const;
    bool Contains(std::string_view poolName) const { return Find(poolName) != nullptr; }

    void Register(SpawnPool& pool);
    void Unregister(SpawnPool& pool);
    void BeforeRoutines() override;

private:
    std::vector<Ref<SpawnPool>> mPools;
};

}  // namespace engine
