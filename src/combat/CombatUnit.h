#pragma once
// The unit as the combat engine sees it: what a unit's action state reads of the unit that owns it
// and asks of it. The units implement it; the combat engine never includes them.
namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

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

protected:
    CombatUnit() = default;
    CombatUnit(const CombatUnit&) = default;
    CombatUnit& operator=(const CombatUnit&) = default;
};

}  // namespace game
