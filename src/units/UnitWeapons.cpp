// A unit's weapons and what the action data's events reach of them: the muzzle and ejection points
// of the weapon in hand, the hand mounts, and the battle camera.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Camera.h"
#include "src/core/KestrumTools.h"
#include "src/units/CameraControl.h"
#include "src/units/EquipWeaponSlot.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {

WeaponBase* Unit::MainWeapon() const {
    return mMainWeapon.Get();
}
WeaponBase* Unit::SubWeapon() const {
    return mSubWeapon.Get();
}
void Unit::MainWeapon(WeaponBase* weapon) {
    mMainWeapon = weapon;
}
void Unit::SubWeapon(WeaponBase* weapon) {
    mSubWeapon = weapon;
}

// The main weapon is asked first, so it wins if both carry the flag. The flag is set by
// WeaponBase::SetMain and cleared by SetSub and OnDespawned, so a weapon that is merely held, or
// back in its pool, does not count.
WeaponBase* Unit::CurrentWeapon() const {
    if (WeaponBase* main = MainWeapon(); main && main->IsSelect) return main;
    if (WeaponBase* sub = SubWeapon(); sub && sub->IsSelect) return sub;
    return nullptr;
}

// Null has two causes, no weapon in hand or a model whose Shoot is unset, and the caller cannot
// tell them apart.
engine::Transform* Unit::WeaponShootPoint() const {
    WeaponBase* weapon = CurrentWeapon();
    return weapon ? weapon->Shoot.Get() : nullptr;
}

engine::Transform* Unit::WeaponCasingPoint() const {
    WeaponBase* weapon = CurrentWeapon();
    return weapon ? weapon->Casing.Get() : nullptr;
}

void Unit::ShowHandWeapons(bool active) {
    game::UnitInfo* info = UnitInfo();
    if (!info) return;
    const auto& slots = info->EquipWeaponSlots;
    // Both slots are checked before either is switched, so a unit with one mount keeps its present
    // look and never ends up with one hand shown and the other hidden.
    if (slots.size() < 2 || !slots[0] || !slots[1]) {
        engine::Log::Error("Unit: 武器挂点不足两个 UnitID:{0}", UnitID());
        return;
    }
    KestrumTools::SetActive(slots[0]->gameObject(), active);
    KestrumTools::SetActive(slots[1]->gameObject(), active);
}

// Null while no CameraControl instance exists; the camera belongs to the rig, not to the unit.
engine::Camera* Unit::BattleCamera() const {
    CameraControl* rig = CameraControl::Instance();
    return rig ? rig->Camera() : nullptr;
}

}  // namespace game
