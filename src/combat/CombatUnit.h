#pragma once
// The unit as the combat engine sees it: what a unit's action state reads of the unit that owns it
// and asks of it. The units implement it; the combat engine never includes them.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Async.h"
#include "engine/math/Vector3.h"
#include "src/combat/ECombatResult.h"
#include "src/combat/EInfoPopupType.h"
#include "src/combat/EPA.h"

namespace engine {
class Animator;
class Camera;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class ActionStatus;

class CombatUnit {
public:
    virtual ~CombatUnit() = default;

    // The unit component's ids: the UnitBase row, and the action data when above 0.
    virtual int UnitID() const = 0;
    virtual int ActionID() const = 0;
    // The action group the unit starts with.
    virtual int StartActionGroup() const = 0;
    // Heroes also play the skill group.
    virtual bool IsHero() const = 0;

    // None once the unit's object is gone.
    virtual engine::Animator* Animator() const = 0;
    virtual engine::Rigidbody* Rigidbody() const = 0;

    // Whether the unit, or the unit that owns it (a pet's hero), holds the skill.
    virtual bool ContainsSkill(int id) const = 0;
    // The level of the skill where ContainsSkill finds it; 0 when nobody holds it.
    virtual int SkillLevel(int id) const = 0;

    // One shot spent; a reload of that many (-1: a full one).
    virtual void ReceiveFire() = 0;
    virtual void Reload(int type) = 0;

    // What the unit's buffs read and change of it.
    virtual bool Dead() const = 0;
    // Whether this client decides for the unit (its hit points, its buffs).
    virtual bool IsMine() const = 0;
    virtual int GetAttrib(EPA idx) = 0;
    virtual void AddHP(int value) = 0;
    virtual void UpdateScale() = 0;
    virtual engine::Transform* Transform() const = 0;
    virtual game::ActionStatus* ActionStatus() const = 0;
    // A floating text over the unit's overhead box, when it has one.
    virtual void InfoPopup(EInfoPopupType type, int num) = 0;
    // One level of a skill up or down; sync publishes the package to the room.
    virtual engine::FireAndForget AddSkillItem(int id, bool sync) = 0;
    virtual engine::FireAndForget RemoveSkillItem(int id, bool sync) = 0;
    // What the timed events of the action data place, play and remove.
    // A handle that reads none once the unit is freed: work that runs later holds this, never the unit.
    virtual std::weak_ptr<CombatUnit> Handle() = 0;
    virtual engine::GameObject* SceneObject() const = 0;
    // Inside the battle camera's view at the last refresh.
    virtual bool InView() const = 0;
    // The muzzle and the shell ejection point of the weapon in hand; none without one.
    virtual engine::Transform* WeaponShootPoint() const = 0;
    virtual engine::Transform* WeaponCasingPoint() const = 0;
    // Shows or hides the two hand mounts.
    virtual void ShowHandWeapons(bool active) = 0;
    // The battle scene's camera, which shakes; none outside a battle.
    virtual engine::Camera* BattleCamera() const = 0;
    virtual void PlayAudio(const std::string& clipName) = 0;
    virtual void DestroyOnNetwork() = 0;

    // What the hit volumes and the damage formula read and ask of the unit.
    // The unit component's camp (EUnitCamp as a number) and level.
    virtual int Camp() const = 0;
    virtual int Level() const = 0;
    // The unit that owns this one (a pet's hero), or none for a root unit.
    virtual std::shared_ptr<CombatUnit> ParentCombatUnit() const = 0;
    // The body that hit effects are placed on; none once the object is gone.
    virtual engine::Collider* BodyCollider() const = 0;
    // Where volumes that start at the shooter take their pose; none when the template has none.
    virtual engine::Transform* ShootTarget() const = 0;
    // The launch velocity of thrown attacks, from which physical volumes start.
    virtual engine::Vector3 LaunchVelocity() const = 0;
    // The coefficient of the weapon in hand; none without a weapon.
    virtual std::optional<int> WeaponCoefficient() const = 0;
    virtual void AddDamageStatistics(int value) = 0;
    // Acts only on the client that owns the unit.
    virtual void AddBuff(int id) = 0;
    // The unit was hit by attacker (the root of the hitting unit's parent chain).
    virtual void HurtBy(CombatUnit* attacker, int damage, ECombatResult result) = 0;
    // What the level-up offers read: the held skills of a row type, and whether both the main and
    // the sub skill are set.
    virtual int SkillCountByType(int type) const = 0;
    virtual bool HoldsMainAndSubSkill() const = 0;

protected:
    CombatUnit() = default;
    CombatUnit(const CombatUnit&) = default;
    CombatUnit& operator=(const CombatUnit&) = default;
};

}  // namespace game
