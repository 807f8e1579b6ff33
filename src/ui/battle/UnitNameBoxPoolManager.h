#pragma once
// Stand-in: the pool of overhead unit boxes under the HUD layer, as far as the scene loader empties it
// at every scene change.
#include "src/core/Singleton.h"

namespace game {

class UnitNameBoxPoolManager : public Singleton<UnitNameBoxPoolManager> {
public:
    // Forgets the free boxes and destroys every box under the HUD layer.
    void Clear();
};

}  // namespace game
