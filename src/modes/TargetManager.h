#pragma once
// Stand-in: the targets of the scene, as far as the scene loader empties it at every scene change.
#include "src/core/Singleton.h"

namespace game {

class TargetManager : public Singleton<TargetManager> {
public:
    void Clear() {}
};

}  // namespace game
