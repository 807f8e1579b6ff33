#pragma once
#include "engine/core/World.h"

namespace game {

// One instance of a plain manager class per client. The instance lives in the current world: it is
// made by T's argument-less constructor on first use and goes with the world, so a fresh world (a
// test, a second client) starts with fresh managers. A manager that asks for another one inside its
// own constructor simply makes that one first.
template <class T>
class Singleton {
public:
    static T& Instance() { return engine::World::Current().Get<T>(); }

protected:
    Singleton() = default;
};

}  // namespace game
