#pragma once
// One hit volume: a pooled object with a trigger in the shape of its attack definition, a solid
// child of the same shape (used only by physical volumes) and a rigid body. Bound by the attacking
// unit's action state, it waits 0.05 s, plays its effects, follows its path (straight, curved,
// bouncing or returning), flies as a body or sticks to its anchor, gathers the units its trigger
// touches and at fixed fractions of its lifetime strikes them (HitDefinitionHits.cpp). When it ends
// it starts the definitions chained to it and goes back to the pool.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "src/combat/data/AttackDef.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class CombatUnit;

class HitDefinition : public engine::Behaviour {
public:
    HitDefinition();

    // Takes its pose from the owner's anchor, then initialises. Called right after the pool's Spawn.
    void Bind(const Data::AttackDef& data, CombatUnit& owner);
    void Bind(const Data::AttackDef& data, CombatUnit& owner, engine::Vector3 pos, engine::Quaternion rot);
    const Data::AttackDef& AttackDef() const { return mData; }

    // Not running: from the binding until the start, and again after the end.
    bool OutofDate() const { return mOutofDate; }
    int HitSucessCount() const { return mHitSucessCount; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    using UnitHandle = std::weak_ptr<CombatUnit>;

    // The owner while it lives with its unit component; none once either is gone.
    std::shared_ptr<CombatUnit> Owner() const;
    static engine::Transform* Anchor(const CombatUnit& owner, Data::EHitDefnitionPoint point);
    // Also used for chained definitions, whose pose is where their parent ended.
    void Initialise(const Data::AttackDef& data, UnitHandle owner);
    void SetUpPose(CombatUnit& owner);
    void SetUpCollider(CombatUnit& owner);
    void Begin(unsigned binding);
    void StartSelfEffect(unsigned binding);
    void SetUpPath(CombatUnit& owner);
    // A bouncing (reflect) or returning path; false when the owner has no range to travel.
    bool FollowWalls(CombatUnit& owner, bool reflect);
    void Tween(std::vector<engine::Vector3> points, float seconds);
    void End(const std::shared_ptr<CombatUnit>& owner);
    void Follow(const CombatUnit& owner);
    void Tick(float deltaTime, CombatUnit& owner);

    // Hit resolution (HitDefinitionHits.cpp).
    void CheckHit(CombatUnit& self);
    bool CanHit(CombatUnit& self, CombatUnit& target);
    bool ProcessHit(CombatUnit& self, CombatUnit& target);
    void Hit(CombatUnit& self, CombatUnit& target);
    void ProcessBuff(CombatUnit& unit);
    void PlayEffect(const std::string& name, engine::Vector3 position) const;

    Data::AttackDef mData;
    UnitHandle mOwner;
    engine::Ref<engine::Transform> mTransform;
    engine::Ref<engine::Collider> mCollider;
    engine::Ref<engine::Collider> mPhysicalCollider;
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Vector3 mInitPos;
    engine::Quaternion mInitRot = engine::Quaternion::Identity();
    float mDuration = 0;
    int mHitCount = 0;
    float mLifeTime = 0;
    bool mHitCollider = false;
    bool mOutofDate = true;
    int mHitSucessCount = 0;
    int mLastHitCount = 0;
    std::map<UnitHandle, int, std::owner_less<UnitHandle>> mHitedPassedMap;
    std::vector<UnitHandle> mFriends;
    std::vector<UnitHandle> mEnemys;
    engine::Ref<engine::Transform> mStartEffect;
    engine::Ref<engine::Transform> mSelfEffect;
    engine::Ref<engine::GameObject> mAttackFrame;  // the debug view's drawing of the volume
    engine::Vector3 mHitPoint;
    engine::Vector3 mDirection;
    // Counts bindings and ends, so that a wait of an earlier binding finds itself stale.
    unsigned mBinding = 0;
};

}  // namespace game
