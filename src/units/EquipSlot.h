#pragma once
// A mount point of a hero template that takes the models of one item kind (a cloak on the back).
// The equip pass of the hero places the models; the slot only remembers the last one.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class EquipSlot : public engine::Behaviour {
public:
    int SubType = 0;                             // the EItemEquipSub this mount takes
    engine::Ref<engine::Transform> EquipObject;  // the model placed here last, or none
};

}  // namespace game
