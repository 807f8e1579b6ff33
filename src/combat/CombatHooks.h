#pragma once
// What the hit volumes ask of the layers above the combat engine (see src/README.md, "Calling up").
#include <memory>

#include "src/core/Hook.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class CombatUnit;

struct CombatHooks {
    // The unit of an object that carries a unit component; none for any other object.
    static Hook<std::shared_ptr<CombatUnit>(engine::GameObject&)>& UnitOf();
};

}  // namespace game
