#pragma once
// The game's variable types of the behaviour trees: "SharedUnit" holds a unit, "SharedPath" the
// path record.
#include <memory>

#include "engine/ai/bt/SharedVariable.h"
#include "src/units/ai/PathInfo.h"

namespace game {

class Unit;

using SharedUnit = engine::bt::Shared<std::shared_ptr<Unit>>;
using SharedPath = engine::bt::Shared<PathInfo>;

// The unit a shared unit holds, or none when it holds none or the unit's object is gone (a hero
// whose player left the room).
Unit* Alive(const SharedUnit& unit);

}  // namespace game
