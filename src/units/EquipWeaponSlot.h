#pragma once
// A weapon mount of a hero template (in hand, in hand for thrown weapons, the holster); the unit
// component lists them. A mount given a bone follows it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class EquipWeaponSlot : public engine::Behaviour {
public:
    int SubType = 0;
    engine::Ref<engine::Transform> target;  // the bone the mount follows, or none

    void FixedUpdate() override;
};

}  // namespace game
