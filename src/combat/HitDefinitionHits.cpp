// Hit resolution of a hit volume: which units its trigger holds, which of them a check strikes, and
// what one hit does. Every client resolves every volume with its own draws; what a hit changes for
// good goes through the units' own owner tests (Hurt, AddBuff, the damage formula's side effects).
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "src/combat/ActionStatus.h"
#include "src/combat/CombatHooks.h"
#include "src/combat/CombatUnit.h"
#include "src/combat/ECombatResult.h"
#include "src/combat/HitDefinition.h"
#include "src/core/LayerMaskHelper.h"
#include "src/core/LevelHooks.h"
#include "src/core/MathUtility.h"

namespace game {
namespace {

// Decides by layer name alone, so objects on other layers are dismissed before any unit lookup.
bool IsUnitLayer(int layer) {
    return layer == engine::LayerMask::NameToLayer("Unit") ||
           layer == engine::LayerMask::NameToLayer("Monster");
}

// The unit behind a collider on a unit layer; none for anything else.
std::shared_ptr<CombatUnit> UnitBehind(engine::Collider& other) {
    if (!IsUnitLayer(other.gameObject().layer())) return nullptr;
    return CombatHooks::UnitOf()(other.gameObject());
}

// Compares addresses through a lock. An entry whose unit is gone locks to null and so never
// matches a live unit.
bool Holds(const std::vector<std::weak_ptr<CombatUnit>>& list, const CombatUnit* unit) {
    return std::ranges::any_of(list, [unit](const auto& entry) { return entry.lock().get() == unit; });
}

// Callers pass a live unit, so entries that have expired stay in the list; CheckHit skips them
// when it locks each handle.
void Remove(std::vector<std::weak_ptr<CombatUnit>>& list, const CombatUnit* unit) {
    std::erase_if(list, [unit](const auto& entry) { return entry.lock().get() == unit; });
}

}  // namespace

// Sorts what the trigger touches. A blocking collider only leaves its contact point and a flag,
// and returns before the unit lookup, so it never joins a target list. Units go to one of two
// lists that CheckHit reads later; nothing is struck here.
void HitDefinition::OnTriggerEnter(engine::Collider& other) {
    if (mData.HitCollider &&
        LayerMaskHelper::CompareLayer(other.gameObject().layer(), LayerMaskHelper::HitBlockLayerMask())) {
        mHitPoint = other.ClosestPointOnBounds(mTransform->position());
        mHitCollider = true;
        return;
    }
    std::shared_ptr<CombatUnit> unit = UnitBehind(other);
    std::shared_ptr<CombatUnit> owner = mOwner.lock();
    if (!unit || !owner) return;
    // In a Turbulence level the volume of an owner that is not ours treats every unit as an enemy,
    // whatever its camp. That can include the owner itself, which CanHit then turns away.
    // Otherwise a different camp decides.
    const bool enemy =
        (LevelHooks::Runs(LevelKind::Turbulence) && !owner->IsMine()) || owner->Camp() != unit->Camp();
    std::vector<UnitHandle>& list = enemy ? mEnemys : mFriends;
    // A unit already listed is not added again; a second entry would make one check strike it
    // twice.
    if (!Holds(list, unit.get())) list.push_back(unit);
}

// Clears the unit from both lists instead of working out its side again, since the camp or level
// test could answer differently now than on entry. It needs no owner, so it also works after the
// owner is gone.
void HitDefinition::OnTriggerExit(engine::Collider& other) {
    std::shared_ptr<CombatUnit> unit = UnitBehind(other);
    if (!unit) return;
    Remove(mFriends, unit.get());
    Remove(mEnemys, unit.get());
}

// One check of the volume, run against the lists as they stand at this moment. The SELF case
// ignores the lists: the owner gets the buff even when its own volume does not touch it.
void HitDefinition::CheckHit(CombatUnit& self) {
    switch (mData.Race) {
        case Data::ERace::SELF:
            ProcessBuff(self);
            return;
        case Data::ERace::FRIEND:
            // A copy: a hit may reach code that changes what the trigger holds.
            for (const UnitHandle& entry : std::vector<UnitHandle>(mFriends)) {
                std::shared_ptr<CombatUnit> unit = entry.lock();
                if (!unit) continue;
                // The owner inside its own volume gets the buff without any damage or pass count;
                // other friends go through the full hit, damage included.
                if (unit.get() == &self)
                    ProcessBuff(self);
                else if (CanHit(self, *unit))
                    ProcessHit(self, *unit);
            }
            return;
        case Data::ERace::ENEMY:
            for (const UnitHandle& entry : std::vector<UnitHandle>(mEnemys))
                if (std::shared_ptr<CombatUnit> unit = entry.lock(); unit && CanHit(self, *unit))
                    ProcessHit(self, *unit);
            return;
    }
}

// Tests only and changes nothing, so a refused target uses up no pass. Besides itself and the
// dead, a unit spares the parent it belongs to, because ProcessHit credits its damage to that
// parent.
bool HitDefinition::CanHit(CombatUnit& self, CombatUnit& target) {
    if (&target == &self || target.Dead()) return false;
    if (target.ActionStatus() && !target.ActionStatus()->CanHurt()) return false;
    if (self.ParentCombatUnit().get() == &target) return false;
    // PassNum limits the hits on each target separately; 0 or less means no limit. With PassNum 2
    // a target is accepted at counts 0 and 1 and refused at 2. The lookup uses find so that a mere
    // test adds no entry.
    if (mData.PassNum > 0) {
        auto it = mHitedPassedMap.find(target.Handle());
        if (it != mHitedPassedMap.end() && it->second >= mData.PassNum) return false;
    }
    return true;
}

// Both counters rise before the outcome is known, so a dodged or ignored hit still uses a pass and
// still weakens later ones. Hit also runs first, which means effect and push do not depend on the
// dodge roll.
bool HitDefinition::ProcessHit(CombatUnit& self, CombatUnit& target) {
    if (mData.PassNum > 0) ++mHitedPassedMap[target.Handle()];
    ++mHitSucessCount;
    Hit(self, target);
    int damage = 0;
    // The modulus is shared out over successive hits on all targets together: 1000 gives 1000 for
    // the first, 500 for the second and 333 for the third. The increment above keeps the divisor
    // from being 0.
    const ECombatResult result = MathUtility::CalculateCombat(self, target, mData.Modulus / mHitSucessCount,
                                                              mData.FixedDamage, damage);
    // The formula uses the attributes of self, but statistics and the blame for the hurt go to its
    // parent when it has one.
    std::shared_ptr<CombatUnit> parent = self.ParentCombatUnit();
    CombatUnit& attacker = parent ? *parent : self;
    attacker.AddDamageStatistics(damage);
    // Reported for a dodge or an invulnerable target too, with damage 0, so the target learns the
    // result; only the buff is withheld.
    target.HurtBy(&attacker, damage, result);
    if (result == ECombatResult::GOD || result == ECombatResult::DODGE) return false;
    ProcessBuff(target);
    return true;
}

void HitDefinition::Hit(CombatUnit& self, CombatUnit& target) {
    const engine::Vector3 position = mTransform->position();
    if (self.InView() && !mData.HitedEffect.empty()) {
        const engine::Collider* body = target.BodyCollider();
        const engine::Transform* at = target.Transform();
        if (body || at)
            PlayEffect(mData.HitedEffect, body ? body->ClosestPointOnBounds(position) : at->position());
    }
    ActionStatus* status = target.ActionStatus();
    // The push needs an attack level at least equal to the target's action level: level 2 moves a
    // target at 2 but not one at 3. A time below 1 also means no push.
    if (!status || mData.AttackLevel < status->ActionLevel() || mData.AttackeeTime < 1) return;
    // Shapes other than the sphere push along the volume's own rotation; a sphere has no
    // meaningful facing, so its direction comes from where the target stands.
    engine::Quaternion push = mTransform->rotation();
    if (mData.FramType == Data::EHitDefnitionFrame::Sphere) {
        const engine::Transform* at = target.Transform();
        const engine::Vector3 away = at ? position - at->position() : engine::Vector3::Zero();
        // Height is dropped to keep the direction level. A target straight above or below the
        // centre leaves a zero vector, which gives no direction to look along, hence the identity.
        const engine::Vector3 flat(away.x, 0, away.z);
        push = flat == engine::Vector3::Zero() ? engine::Quaternion::Identity()
                                               : engine::Quaternion::LookRotation(flat);
    }
    // The lash is negated because the sphere's rotation looks from the target towards the volume.
    // With the volume at z 0 and the target at z 2 it faces -z, so a converted lash of z 1 drives
    // the target to +z, away from the centre. The time goes from thousandths to seconds: 250
    // becomes 0.25.
    status->SetLashVelocity(push * -mData.AttackeeLash.KestrumVector3(),
                            static_cast<float>(mData.AttackeeTime) * 0.001f);
}

void HitDefinition::ProcessBuff(CombatUnit& unit) {
    if (mData.BuffID > 0) unit.AddBuff(mData.BuffID);
}

}  // namespace game
