/*
 * Registers the unit and path variable types under their asset names, and resolves a shared unit
 * to a pointer the caller does not own.
 */
#include "src/units/ai/SharedUnit.h"

#include "engine/ai/bt/SharedTypes.h"
#include "src/units/Unit.h"

namespace game {
namespace {

const bool kSharedUnit = engine::bt::RegisterSharedType<std::shared_ptr<Unit>>("SharedUnit");
const bool kSharedPath = engine::bt::RegisterSharedType<PathInfo>("SharedPath");

}  // namespace

Unit* Alive(const SharedUnit& unit) {
    Unit* held = unit.Value().get();
    return held && held->SceneObject() ? held : nullptr;
}

}  // namespace game
