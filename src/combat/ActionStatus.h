#pragma once
// A unit's running action state: the bridge between its animation states and its action data.
// Each frame it asks the animator, layer by layer, which state plays and how far its normalised time
// moved since the last frame, and turns that window into the matching action's status flags, its
// timed events and its attack definitions. It does not start actions: whatever sets the animation
// parameters (input, AI, remote state) makes a state play, and this follows. It also holds the
// unit's invincibility flag and its knock-back.
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/math/Vector3.h"
#include "src/combat/data/UnitActionInfo.h"

namespace game {

class CombatUnit;

class ActionStatus {
public:
    // Loads the unit kind's action data and its starting group (the unit component's values are in
    // place); heroes also load their skill group.
    explicit ActionStatus(CombatUnit& owner);

    // Makes group idx the current normal group; false, logged, when the data has no such group.
    bool ChangeActionGroup(int idx);
    // Loads the skill group (number -1); the normal group is left alone.
    bool ChangeActionSkillGroup();

    bool CanMove() const { return mCanMove; }
    void CanMove(bool value) { mCanMove = value; }
    bool CanRotate() const { return mCanRotate; }
    void CanRotate(bool value) { mCanRotate = value; }
    bool CanHurt() const { return mCanHurt; }
    void CanHurt(bool value) { mCanHurt = value; }
    bool CanAttack() const { return mCanAttack; }
    void CanAttack(bool value) { mCanAttack = value; }
    bool IsGod() const { return mIsGod; }
    void IsGod(bool value) { mIsGod = value; }
    // Resistance to knock-back while the current action runs.
    int ActionLevel() const { return mActionLevel; }

    // Per frame, before the buffs. The windows come from the animator's clock, not from deltaTime.
    void FrameStep(float deltaTime);
    // Per physics step: the knock-back.
    void PhysicsStep(float deltaTime);
    // Starts a push, or keeps a running one that is at least as strong.
    void SetLashVelocity(engine::Vector3 velocity, float lashTime);

    // The skill gate of an attack definition: a version of the attack for a skill the unit holds
    // fires only at the unit's level of that skill; every other definition fires only when it is
    // the version for units without the skill (SkillLevel below 0).
    static bool AttackDefFires(const Data::AttackDef& definition, bool holdsSkill, int skillLevel);

private:
    // What a layer showed at the end of the last step.
    struct StateInfo {
        int shortNameHash = 0;
        int fullPathHash = 0;
        float normalizedTime = 0;
        bool loop = false;
    };

    bool ChangeGroup(int idx, const Data::ActionGroup*& group,
                     std::unordered_map<int, const Data::Action*>& dictionary);
    void StepLayer(int layer, const StateInfo& cur);
    void CollectEvents(int nameHash, float start, float end);
    void CreateHitDefine(const Data::AttackDef& definition);
    bool TriggerEvent(const Data::Event& event);
    void SetStatus(Data::EStatusName status, bool value);
    void PlayEffect(const Data::EventPlayEffect& data);
    void PlaySound(const Data::EventPlaySound& data);
    void RemoveMyself(const Data::EventRemoveMyselft& data);
    void SetColor(const Data::EventSetColor& data);
    void Shake(const Data::EventShake& data);
    void Clip(const Data::EventClipType& data);
    bool ProcessLash(float deltaTime);

    CombatUnit& mOwner;
    std::shared_ptr<const Data::UnitActionInfo> mUnitActionInfo;
    const Data::ActionGroup* mActionGroup = nullptr;
    std::unordered_map<int, const Data::Action*> mActionDictionary;
    std::unordered_map<int, const Data::Action*> mActionSkillDictionary;
    const Data::ActionGroup* mActionSkillGroup = nullptr;
    bool mCanMove = true;
    bool mCanRotate = true;
    bool mCanHurt = true;
    bool mCanAttack = true;
    bool mIsGod = false;
    int mActionLevel = 0;
    float mLashTime = 0;
    engine::Vector3 mVelocity;
    std::map<int, StateInfo> mLastStates;
};

}  // namespace game
