/*
 * Stands in for a full unit by answering questions from plain public fields that a test sets, and
 * by recording what is done to it in fields that a test reads back. Attribute reads pass through
 * the buff manager, so a buff's effect shows without any scene object. The action status and the
 * buff manager are both built on a reference to this same unit, so what they ask of it ends up in
 * the same fields. Engine objects are reported as null, and calls that do not matter here do
 * nothing.
 */
#pragma once
// A unit as the buffs and the damage formula see it, with plain values: base attributes passed
// through its buffs, hit points clamped to the modified maximum, the skills, floating texts and
// buffs it was given.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/combat/ActionStatus.h"
#include "src/combat/BuffManager.h"
#include "src/combat/CombatUnit.h"

namespace tumbleroo::test {

class BuffTestUnit : public game::CombatUnit {
public:
    BuffTestUnit() : status(std::make_unique<game::ActionStatus>(*this)), buffs(*this) {}

    int UnitID() const override { return 0; }
    int ActionID() const override { return 0; }
    int StartActionGroup() const override { return 0; }
    bool IsHero() const override { return false; }
    engine::Animator* Animator() const override { return nullptr; }
    engine::Rigidbody* Rigidbody() const override { return nullptr; }
    bool ContainsSkill(int id) const override { return skills.contains(id); }
    int SkillLevel(int id) const override { return skills.contains(id) ? skills.at(id) : 0; }
    void ReceiveFire() override {}
    void Reload(int) override {}

    bool Dead() const override { return dead; }
    bool IsMine() const override { return mine; }
    // Current hit points come straight from hp, so a base entry for HP_CURRENT has no effect. An
    // attribute the test never set is created as 0 by the map lookup and then still goes through
    // the buffs.
    int GetAttrib(game::EPA idx) override {
        if (idx == game::EPA::HP_CURRENT) return hp;
        return buffs.Apply(idx, base[idx]);
    }
    // With hp 80 and a maximum of 100, adding 50 gives 100 and adding -200 gives 0. A test has to
    // set HP_MAX first: while the maximum is 0, any change leaves hp at 0.
    void AddHP(int value) override { hp = std::max(0, std::min(hp + value, GetAttrib(game::EPA::HP_MAX))); }
    void UpdateScale() override {}
    engine::Transform* Transform() const override { return nullptr; }
    game::ActionStatus* ActionStatus() const override { return status.get(); }
    void InfoPopup(game::EInfoPopupType type, int num) override { popups.emplace_back(type, num); }
    engine::FireAndForget AddSkillItem(int id, bool) override {
        ++skills[id];
        co_return;
    }
    // The entry is erased at zero, so ContainsSkill turns false with the last copy. Removing an id
    // that was never added goes to -1 and is erased too.
    engine::FireAndForget RemoveSkillItem(int id, bool) override {
        if (--skills[id] <= 0) skills.erase(id);
        co_return;
    }
    // Nothing of the action events' view of a unit: the buffs never ask for it.
    std::weak_ptr<game::CombatUnit> Handle() override { return {}; }
    engine::GameObject* SceneObject() const override { return nullptr; }
    bool InView() const override { return false; }
    engine::Transform* WeaponShootPoint() const override { return nullptr; }
    engine::Transform* WeaponCasingPoint() const override { return nullptr; }
    void ShowHandWeapons(bool) override {}
    engine::Camera* BattleCamera() const override { return nullptr; }
    void PlayAudio(const std::string&) override {}
    void DestroyOnNetwork() override {}
    int Camp() const override { return 0; }
    int Level() const override { return level; }
    std::shared_ptr<game::CombatUnit> ParentCombatUnit() const override { return nullptr; }
    engine::Collider* BodyCollider() const override { return nullptr; }
    engine::Transform* ShootTarget() const override { return nullptr; }
    engine::Vector3 LaunchVelocity() const override { return {}; }
    std::optional<int> WeaponCoefficient() const override { return weaponCoefficient; }
    void AddDamageStatistics(int) override {}
    // Only the id is noted; the buff manager is not touched, so attributes stay the same.
    void AddBuff(int id) override { addedBuffs.push_back(id); }
    void HurtBy(game::CombatUnit*, int, game::ECombatResult) override {}
    int SkillCountByType(int type) const override {
        return typeCounts.contains(type) ? typeCounts.at(type) : 0;
    }
    bool HoldsMainAndSubSkill() const override { return mainAndSub; }

    bool dead = false;
    bool mine = true;
    int hp = 0;
    std::map<game::EPA, int> base;
    std::map<int, int> skills;
    std::vector<std::pair<game::EInfoPopupType, int>> popups;
    std::optional<int> weaponCoefficient;
    std::vector<int> addedBuffs;
    int level = 1;
    std::map<int, int> typeCounts;
    bool mainAndSub = false;
    // Declared after the plain fields, so those already exist when the status and the buffs are
    // built on this unit, and outlive both on destruction.
    std::unique_ptr<game::ActionStatus> status;
    game::BuffManager buffs;
};

}  // namespace tumbleroo::test
