#pragma once
// The idle buff objects of the scene; the scene loader empties it at every scene change.
#include <memory>
#include <vector>

#include "src/combat/Buff.h"
#include "src/core/Singleton.h"

namespace game {

class BuffPoolManager : public Singleton<BuffPoolManager> {
public:
    // The buff returned last, or a new one.
    std::unique_ptr<Buff> Spawn();
    void Despawn(std::unique_ptr<Buff> buff);
    // Drops the idle buffs.
    void Clear() { mInstances.clear(); }

private:
    std::vector<std::unique_ptr<Buff>> mInstances;
};

}  // namespace game
