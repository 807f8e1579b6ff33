#pragma once
// Stand-in: the actions of the scene's units, as far as the scene loader empties it at every scene change.
#include "src/core/Singleton.h"

namespace game {

class ActionManager : public Singleton<ActionManager> {
public:
    void Clear() {}
};

}  // namespace game
