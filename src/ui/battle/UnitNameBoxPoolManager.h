#pragma once
// The managers that hold per-scene state and are emptied at every scene change, in the order the
// scene loader empties them. The combat, unit, mode and battle-interface code fill them.
#include "src/core/Singleton.h"

namespace game {

class ActionManager : public Singleton<ActionManager> {
public:
    void Clear() {}
};

class UnitManager : public Singleton<UnitManager> {
public:
    void Clear() {}
};

class BuffPoolManager : public Singleton<BuffPoolManager> {
public:
    void Clear() {}
};

class TargetManager : public Singleton<TargetManager> {
public:
    void Clear() {}
};

// The pool of overhead unit boxes under the HUD layer.
class UnitNameBoxPoolManager : public Singleton<UnitNameBoxPoolManager> {
public:
    // Forgets the free boxes and destroys every box under the HUD layer.
    void Clear();
};

}  // namespace game
