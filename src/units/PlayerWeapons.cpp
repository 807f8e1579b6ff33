// The hero's two weapon models: the first weapon stays the main one, every other replaces the sub
// weapon; the one asked for goes in hand and the other into the holster. The hands hold the weapon
// in hand through the animator's inverse-kinematics goals.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "src/combat/ActionStatus.h"
#include "src/core/LevelHooks.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/records/rows/ItemBase.h"
#include "src/units/EquipWeaponSlot.h"
#include "src/units/HashHelper.h"
#include "src/units/Player.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {
namespace {

// Thrown weapons hang in their own hand slot and play no draw.
constexpr int kThrownAutomatic = 4;
// These three values index the unit component's EquipWeaponSlots, so the order of that list
// decides which mount is which.
constexpr std::size_t kHandSlot = 0;
constexpr std::size_t kThrownHandSlot = 1;
constexpr std::size_t kHolsterSlot = 2;

std::size_t HandSlotOf(const ItemBase& row) {
    return row.Automatic == kThrownAutomatic ? kThrownHandSlot : kHandSlot;
}

// 0 stands for no weapon or a weapon without a row, which lets SetWeapon compare ids without
// checking for null first.
int RowID(const WeaponBase* weapon) {
    return weapon && weapon->ItemBase() ? weapon->ItemBase()->ID : 0;
}

void HoldWith(engine::Animator& animator, engine::AvatarIKGoal goal, engine::Transform* hand) {
    // A weapon that names no mount for this hand gives up the position goal, so the hand follows
    // the animation instead of reaching for a stale point.
    if (!hand) {
        animator.SetIKPositionWeight(goal, 0);
        return;
    }
    animator.SetIKPositionWeight(goal, 1);
    animator.SetIKRotationWeight(goal, 1);
    animator.SetIKPosition(goal, hand->position());
    animator.SetIKRotation(goal, hand->rotation());
}

}  // namespace

engine::Transform* Player::WeaponSlot(std::size_t index) const {
    const game::UnitInfo* info = UnitInfo();
    // A unit that lists fewer mounts than asked for gets none: with two entries, index 2 (the
    // holster) returns null, and callers then skip the placement.
    if (!info || index >= info->EquipWeaponSlots.size()) return nullptr;
    EquipWeaponSlot* slot = info->EquipWeaponSlots[index].Get();
    return slot ? &slot->transform() : nullptr;
}

// The slot is looked up before anything is spawned, so a missing mount leaves no model to give
// back. A model lacking the WeaponBase component goes back to the pool, since nothing would refer
// to it afterwards.
WeaponBase* Player::TakeWeapon(const ItemBase& row) {
    engine::Transform* slot = WeaponSlot(HandSlotOf(row));
    if (!slot) return nullptr;
    engine::Transform* model = PoolPrefabHelper::SpawnPrefab(row.Model, *slot);
    if (!model) return nullptr;
    model->localRotation(engine::Quaternion::Identity());
    auto* weapon = model->GetComponent<WeaponBase>();
    if (!weapon) {
        PoolPrefabHelper::DespawnPrefab(*model);
        return nullptr;
    }
    weapon->Owner(shared_from_this());
    weapon->ItemBase(&row);
    return weapon;
}

// Main and sub are fixed roles; hand and holster are only places. Asking for 5, 7, 9, then 5 makes
// 5 the main weapon, 7 the sub in hand with 5 holstered, 9 the sub after 7 is despawned, and
// finally puts 5 back in hand with 9 holstered.
bool Player::SetWeapon(const ItemBase* itemBase) {
    if (!itemBase) return false;
    if (!MainWeapon()) {
        WeaponBase* main = TakeWeapon(*itemBase);
        if (!main) return false;
        MainWeapon(main);
    }
    if (itemBase->ID == RowID(MainWeapon())) {
        SetMainWeapon(MainWeapon());
        SetSubWeapon(SubWeapon());
    } else {
        // A sub weapon that already has this id is reused, not respawned.
        if (RowID(SubWeapon()) != itemBase->ID) {
            if (WeaponBase* old = SubWeapon()) PoolPrefabHelper::DespawnPrefab(old->transform());
            // The result is stored even when it is null, so SubWeapon stops referring to the model
            // just despawned.
            SubWeapon(TakeWeapon(*itemBase));
            if (!SubWeapon()) return false;
        }
        // The arguments are crossed on purpose: SetMainWeapon puts its argument in hand and
        // SetSubWeapon holsters its own, while the stored roles stay unchanged.
        SetMainWeapon(SubWeapon());
        SetSubWeapon(MainWeapon());
    }
    UpdateAttributes();
    UpdateSkillAttributes();
    return Unit::SetWeapon(itemBase);
}

void Player::SetMainWeapon(WeaponBase* weapon) {
    if (!weapon || !weapon->ItemBase()) return;
    const ItemBase& row = *weapon->ItemBase();
    if (engine::Transform* slot = WeaponSlot(HandSlotOf(row))) weapon->SetMain(*slot);
    engine::Animator* animator = Animator();
    if (animator && LevelHooks::Runs(LevelKind::Battle) && !row.AnimatorOverrideController.empty()) {
        if (row.Automatic != kThrownAutomatic) animator->Play("Draw", 1, 0.0f);
        // The name is compared first, so drawing a weapon that shares the current controller does
        // not set it again.
        if (animator->controllerName() != row.AnimatorOverrideController)
            animator->SetController(row.AnimatorOverrideController);
    }
    // A row with 0 here leaves the current action group as it is.
    if (row.ActionGround > 0)
        if (game::ActionStatus* status = ActionStatus()) status->ChangeActionGroup(row.ActionGround);
}

void Player::SetSubWeapon(WeaponBase* weapon) {
    if (!weapon) return;
    if (engine::Transform* slot = WeaponSlot(kHolsterSlot)) weapon->SetSub(*slot);
}

void Player::IKStep() {
    engine::Animator* animator = Animator();
    if (!animator) return Unit::IKStep();
    // The weapon in hand disappears while rolling and while another layer plays an action or a death.
    const bool handsFree = animator->GetCurrentAnimatorStateInfo(0).shortNameHash != HashHelper::Rolling &&
                           animator->GetCurrentAnimatorStateInfo(2).shortNameHash == HashHelper::Idle &&
                           animator->GetCurrentAnimatorStateInfo(3).shortNameHash == HashHelper::Idle;
    // Whole hand mounts are switched, not the weapon, so the holstered model stays unaffected. The
    // parent test below reads this same flag to learn whether the weapon in hand is shown.
    for (std::size_t index : {kHandSlot, kThrownHandSlot})
        if (engine::Transform* slot = WeaponSlot(index)) slot->gameObject().SetActive(handsFree);
    if (WeaponBase* weapon = CurrentWeapon()) {
        engine::Transform* parent = weapon->transform().parent();
        if (parent && parent->gameObject().activeSelf()) {
            if (engine::Animator* own = weapon->Animator.Get()) {
                // The weapon's own animator copies the state and progress of the hero's layer 1 on
                // each pass, so moving parts keep step with the hands: at 0.4 of the hero's state,
                // the weapon is put at 0.4 too.
                const engine::AnimatorStateInfo held = animator->GetCurrentAnimatorStateInfo(1);
                own->Play(held.shortNameHash, 0, held.normalizedTime);
            }
            HoldWith(*animator, engine::AvatarIKGoal::LeftHand, weapon->LeftHand.Get());
            HoldWith(*animator, engine::AvatarIKGoal::RightHand, weapon->RightHand.Get());
        } else {
            // With the mount hidden, both hands are released, or they would keep reaching for an
            // invisible weapon.
            animator->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 0);
            animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 0);
        }
    }
    Unit::IKStep();
}

}  // namespace game
