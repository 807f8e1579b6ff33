#pragma once
// Development views of units and attacks: a unit's body bounds and the shape of a hit volume as
// visible objects, each behind a stored switch ("ShowBoundFrame", "ShowAttackFrame": 1 shows).
// Callers keep the object a call returns and hand it back to the next call, which replaces it.
#include "engine/math/Vector3.h"
#include "src/combat/data/AttackDef.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class CombatUnit;

class ActionHelper {
public:
    ActionHelper() = delete;

    static bool ShowBoundFrame();
    static void ShowBoundFrame(bool value);
    static bool ShowAttackFrame();
    static void ShowAttackFrame(bool value);

    // The owner's capsule as a box attached to it; none while the switch is off.
    static engine::GameObject* ShowBound(const CombatUnit& owner, engine::GameObject* frame);
    // The hit volume's sphere or box attached to its collider; none while the switch is off or
    // for a shape it cannot draw.
    static engine::GameObject* ShowAttack(engine::Collider& collider, engine::GameObject* previous,
                                          const Data::AttackDef& data);

    // Where a sphere volume's debug shape sits on the volume for that anchor: one radius ahead,
    // behind, above or below its origin.
    static engine::Vector3 SphereOffset(Data::EHitDefnitionAnchor anchor, float radius);
};

}  // namespace game
