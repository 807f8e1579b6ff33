#pragma once
// The pool of overhead unit boxes, children of the HUD layer. A unit borrows a box while it lives and
// returns it when it is despawned; every scene change destroys them all, borrowed or idle.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "src/core/Singleton.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class Unit;
class UnitNameBox;

class UnitNameBoxPoolManager : public Singleton<UnitNameBoxPoolManager> {
public:
    static constexpr const char* kTemplate = "UnitNameBox";

    // An idle box, or a new one made from the template under the HUD layer; none when the template
    // or its component is missing.
    engine::Task<UnitNameBox*> Spawn(engine::Transform* target, std::shared_ptr<Unit> owner);
    // Takes the box back as a new box would be; a box already on its way out (its scene went) is
    // dropped, not kept.
    void Despawn(UnitNameBox* instance);
    // Forgets the idle boxes and destroys every object under the HUD layer.
    void Clear();

    std::size_t IdleCount() const { return mInstances.size(); }

private:
    std::vector<engine::Ref<UnitNameBox>> mInstances;
};

}  // namespace game
