#pragma once
// The box pool of the battle interface, as the units borrow from it (see src/README.md, "Calling up:
// hooks"). Unfilled, no unit gets a box.
#include <memory>

#include "engine/core/Task.h"
#include "src/core/Hook.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class OverheadBox;
class Unit;

struct OverheadBoxHooks {
    // A box that follows the anchor for the owner, or none when the pool has none to give.
    static Hook<engine::Task<OverheadBox*>(engine::Transform& anchor, std::shared_ptr<Unit> owner)>& Spawn() {
        static Hook<engine::Task<OverheadBox*>(engine::Transform&, std::shared_ptr<Unit>)> hook;
        return hook;
    }
    static Hook<void(OverheadBox& box)>& Despawn() {
        static Hook<void(OverheadBox&)> hook;
        return hook;
    }
};

}  // namespace game
