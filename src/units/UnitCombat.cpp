// The unit as the hit volumes and the damage formula see it.
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "src/combat/CombatHooks.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {
namespace {

// Runs during static initialisation; the constant exists only to give the Fill call a place to
// run. An object without a UnitInfo yields null, and so does one whose component holds no Unit.
const bool kUnitOf =
    CombatHooks::UnitOf().Fill([](engine::GameObject& object) -> std::shared_ptr<CombatUnit> {
        auto* info = object.GetComponent<game::UnitInfo>();
        return info ? info->Unit : nullptr;
    });

}  // namespace

int Unit::Camp() const {
    const game::UnitInfo* info = UnitInfo();
    // A unit without its component counts as a friend, at level 0 and with no shoot target.
    return static_cast<int>(info ? info->UnitCamp : EUnitCamp::FRIEND);
}

int Unit::Level() const {
    const game::UnitInfo* info = UnitInfo();
    return info ? info->Level : 0;
}

engine::Collider* Unit::BodyCollider() const {
    return Collider();
}

engine::Transform* Unit::ShootTarget() const {
    const game::UnitInfo* info = UnitInfo();
    return info ? info->ShootTarget.Get() : nullptr;
}

std::optional<int> Unit::WeaponCoefficient() const {
    // An empty result means no weapon in hand, which differs from a weapon whose coefficient is 0.
    if (const WeaponBase* weapon = CurrentWeapon()) return weapon->Coefficient();
    return std::nullopt;
}

void Unit::HurtBy(CombatUnit* attacker, int damage, ECombatResult result) {
    // The cast gives null both for a null attacker and for a CombatUnit that is not a Unit, so
    // Hurt still runs, without an attacker.
    Hurt(dynamic_cast<Unit*>(attacker), damage, result);
}

}  // namespace game
