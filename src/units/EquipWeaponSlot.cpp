#include "src/units/EquipWeaponSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<EquipWeaponSlot>("EquipWeaponSlot")
                      .Base<engine::Behaviour>()
                      .Field("SubType", &EquipWeaponSlot::SubType)
                      .Field("target", &EquipWeaponSlot::target);

}  // namespace

// The position only: the mount keeps the rotation its parent gives it.
void EquipWeaponSlot::FixedUpdate() {
    if (engine::Transform* bone = target.Get()) transform().position(bone->position());
}

}  // namespace game
