#pragma once
// Stand-in: the pool of buff objects, as far as the scene loader empties it at every scene change.
#include "src/core/Singleton.h"

namespace game {

class BuffPoolManager : public Singleton<BuffPoolManager> {
public:
    void Clear() {}
};

}  // namespace game
