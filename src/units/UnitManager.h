#pragma once
// Stand-in: the units of the scene, as far as the scene loader empties it at every scene change.
#include "src/core/Singleton.h"

namespace game {

class UnitManager : public Singleton<UnitManager> {
public:
    void Clear() {}
};

}  // namespace game
