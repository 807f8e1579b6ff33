#pragma once
// The managers of per-scene state the scene loader empties at every change, in the order listed.
// Each manager fills its hook from its own .cpp.
#include "src/core/Hook.h"

namespace game {

class PerSceneState {
public:
    PerSceneState() = delete;

    static Hook<void()>& Actions() { return Slot<0>(); }
    static Hook<void()>& Units() { return Slot<1>(); }
    static Hook<void()>& Buffs() { return Slot<2>(); }
    static Hook<void()>& UnitNameBoxes() { return Slot<3>(); }
    static Hook<void()>& Targets() { return Slot<4>(); }

    static void ClearAll() {
        Actions()();
        Units()();
        Buffs()();
        UnitNameBoxes()();
        Targets()();
    }

private:
    template <int N>
    static Hook<void()>& Slot() {
        static Hook<void()> hook;
        return hook;
    }
};

}  // namespace game
