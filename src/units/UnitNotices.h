#pragma once
// How a unit tells the running level about itself without knowing the level's classes: the level
// object sets these while it lives and clears them when it goes.
#include <functional>

#include "engine/core/World.h"

namespace game {

class Unit;

struct UnitNotices {
    // A registered unit's object was enabled; the level gives it its camp here.
    std::function<void(Unit&)> AddUnit;
    // A unit died.
    std::function<void(Unit&)> OnDead;

    static UnitNotices& Instance() { return engine::World::Current().Get<UnitNotices>(); }
};

}  // namespace game
