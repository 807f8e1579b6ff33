/*
 * Fits a weapon model with its clip and mount, and empties it again when it returns to the pool.
 * Setting the item looks up its equipment values and at once fills the clip through MaxClip, which
 * asks the owner for its bonus; an owner given later does not refill it. SetMain and SetSub move
 * the model between hand and holster and keep IsSelect in step, the flag by which
 * Unit::CurrentWeapon picks.
 */
#include "src/units/WeaponBase.h"

#include <cstdint>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "src/data/UnitTables.h"
#include "src/records/rows/ItemBase.h"
#include "src/units/Unit.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<WeaponBase>("WeaponBase")
                      .Base<engine::Behaviour>()
                      .Field("IsSelect", &WeaponBase::IsSelect)
                      .Field("Animator", &WeaponBase::Animator)
                      .Field("Shoot", &WeaponBase::Shoot)
                      .Field("Casing", &WeaponBase::Casing)
                      .Field("LeftHand", &WeaponBase::LeftHand)
                      .Field("RightHand", &WeaponBase::RightHand)
                      .Field("MainOffect", &WeaponBase::MainOffect)
                      .Field("MainRotationOffect", &WeaponBase::MainRotationOffect)
                      .Field("SubOffect", &WeaponBase::SubOffect)
                      .Field("SubRotationOffect", &WeaponBase::SubRotationOffect)
                      .Field("HideAnim", &WeaponBase::HideAnim);

}  // namespace

int WeaponBase::MaxClipOf(int baseClip, int clipMaxBonus) {
    // Widened before the multiplication, because two large ints would overflow. A base of 30 with
    // a bonus of 55 gives 1650.
    const int64_t product = static_cast<int64_t>(baseClip) * clipMaxBonus;
    int64_t share = product / 1000;  // toward zero: the ceiling for a negative product
    // Only a positive remainder rounds up: 1650 becomes a share of 2, so 30 grows to 32. For a
    // bonus of -55 the division already gives -1, the ceiling of -1.65, and the clip is 29.
    if (product % 1000 > 0) ++share;
    const int64_t total = baseClip + share;
    if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(total);
}

int WeaponBase::MaxClip() const {
    // The locked pointer keeps the owner alive while its attribute is read.
    std::shared_ptr<Unit> owner = Owner();
    return MaxClipOf(mMaxClip, owner ? owner->GetAttrib(EPA::CLIP_MAX) : 0);
}

void WeaponBase::ItemBase(const game::ItemBase* row) {
    mItemBase = row;
    const EquipAttrib* equip = row ? EquipAttribManager::Instance().GetItem(row->ID, 1) : nullptr;
    // The item is already stored here, so a null row drops the item yet keeps the clip and
    // coefficient loaded before.
    if (!equip) return;
    mMaxClip = equip->Clip;
    // Must follow the line above, since MaxClip works from mMaxClip.
    mClip = MaxClip();
    mCoefficient = equip->Coefficient;
}

void WeaponBase::SetMain(engine::Transform& parent) {
    IsSelect = true;
    engine::Transform& self = transform();
    // Parented first, because the offsets that follow are local to the new parent.
    self.SetParent(&parent, false);
    self.localPosition(MainOffect);
    self.localRotation(engine::Quaternion::Euler(MainRotationOffect));
}

void WeaponBase::SetSub(engine::Transform& parent) {
    IsSelect = false;
    engine::Transform& self = transform();
    self.SetParent(&parent, false);
    self.localPosition(SubOffect);
    self.localRotation(engine::Quaternion::Euler(SubRotationOffect));
    if (engine::Animator* animator = Animator.Get()) animator->Play(HideAnim, 0, 0);
}

// Clears what belonged to the last holder. The offsets, mount points and HideAnim stay, as they
// describe the model itself.
void WeaponBase::OnDespawned(engine::SpawnPool&) {
    mOwner.reset();
    mItemBase = nullptr;
    mClip = 0;
    mMaxClip = 0;
    mCoefficient = 0;
    IsSelect = false;
}

}  // namespace game
