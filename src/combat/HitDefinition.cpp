/*
 * Runs one pooled attack volume from its binding to its return to the pool. Bind stores a pose,
 * and Initialise copies the definition, adapts it to the owner's skills and attributes and sets up
 * pose and collider. A delayed Begin starts the path and, after the definition's Delay, lets
 * Update work. Update then either ends the volume or follows the anchor, runs a due hit check and
 * adds the frame time. Because the object is reused, delayed calls carry the mBinding they were
 * made under and do nothing once it has changed.
 */
#include "src/combat/HitDefinition.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tweens.h"
#include "src/combat/ActionHelper.h"
#include "src/combat/ActionStatus.h"
#include "src/combat/CombatUnit.h"
#include "src/combat/HitDefinitionPoolManager.h"
#include "src/core/LayerMaskHelper.h"
#include "src/core/options/OptionsHelper.h"
#include "src/core/pools/PoolAudioHelper.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/records/rows/SkillBase.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<HitDefinition>("HitDefinition").Base<engine::Behaviour>();

// Bound volumes start this long after the binding (real time), and the self effect this long after
// the volume runs (game time).
constexpr float kStartDelay = 0.05f;
constexpr float kSelfEffectDelay = 0.05f;
// Rate of hit checks when the definition gives no count of its own (HitCount below 0).
constexpr float kTicksPerSecond = 30;
constexpr int kMaxBounces = 5;
// The self sound goes back to its pool after this time, whatever the length of the clip.
constexpr float kSoundSeconds = 3;

bool Holds(const CombatUnit& unit, ESkillType skill) {
    return unit.ContainsSkill(static_cast<int>(skill));
}

// The centre that puts the volume's origin on the face its anchor names; none leaves it.
std::optional<engine::Vector3> AnchorCentre(Data::EHitDefnitionAnchor anchor, engine::Vector3 halfSize) {
    // The collider's centre moves away from the named face: with a half depth of 2, Before gives z
    // = -2, so the volume spans z from -4 to 0 and its origin lies on the front face.
    switch (anchor) {
        case Data::EHitDefnitionAnchor::Before:
            return engine::Vector3(0, 0, -halfSize.z);
        case Data::EHitDefnitionAnchor::Center:
            return engine::Vector3::Zero();
        case Data::EHitDefnitionAnchor::After:
            return engine::Vector3(0, 0, halfSize.z);
        case Data::EHitDefnitionAnchor::Top:
            return engine::Vector3(0, -halfSize.y, 0);
        case Data::EHitDefnitionAnchor::Down:
            return engine::Vector3(0, halfSize.y, 0);
    }
    return std::nullopt;
}

// Mirrors direction at a surface; normal must have length 1. Direction (1, -1, 0) on normal (0, 1,
// 0) has dot -1 and becomes (1, 1, 0).
engine::Vector3 Reflect(engine::Vector3 direction, engine::Vector3 normal) {
    return direction - normal * (2 * engine::Vector3::Dot(direction, normal));
}

}  // namespace

HitDefinition::HitDefinition() = default;

void HitDefinition::Awake() {
    mTransform = &transform();
    mCollider = gameObject().GetComponent<engine::Collider>();
    // The solid collider of physical volumes sits on the first child. Without a child the
    // reference stays empty, which its users check.
    if (transform().childCount() > 0)
        mPhysicalCollider = transform().GetChild(0)->gameObject().GetComponent<engine::Collider>();
    mRigidbody = gameObject().GetComponent<engine::Rigidbody>();
}

// An owner whose handle still locks but whose scene object is gone counts as no owner, so callers
// need only one null test.
std::shared_ptr<CombatUnit> HitDefinition::Owner() const {
    std::shared_ptr<CombatUnit> owner = mOwner.lock();
    return owner && owner->SceneObject() ? owner : nullptr;
}

// A Weapon point falls back to the unit's own transform when there is no shoot target. The result
// can still be null.
engine::Transform* HitDefinition::Anchor(const CombatUnit& owner, Data::EHitDefnitionPoint point) {
    if (point == Data::EHitDefnitionPoint::Weapon)
        if (engine::Transform* shoot = owner.ShootTarget()) return shoot;
    return owner.Transform();
}

// The pose is taken now, not when the volume starts, so an owner who moves during the start delay
// does not shift the starting point.
void HitDefinition::Bind(const Data::AttackDef& data, CombatUnit& owner) {
    if (engine::Transform* anchor = Anchor(owner, data.PointType)) {
        mInitPos = anchor->position();
        mInitRot = anchor->rotation();
    }
    Initialise(data, owner.Handle());
}

// Takes the pose from the caller; End uses this to start a chained volume where the finished one
// stands.
void HitDefinition::Bind(const Data::AttackDef& data, CombatUnit& owner, engine::Vector3 pos,
                         engine::Quaternion rot) {
    mInitPos = pos;
    mInitRot = rot;
    Initialise(data, owner.Handle());
}

void HitDefinition::Initialise(const Data::AttackDef& data, UnitHandle handle) {
    // A copy, because the hit limit, wall setting, path and path type are changed for this binding
    // alone.
    mData = data.Clone();
    mOwner = std::move(handle);
    // Makes delayed calls left from an earlier use of this pooled object fail their binding test.
    ++mBinding;
    mLifeTime = 0;
    mHitCollider = false;
    // Update does nothing while this is set; Begin clears it once the delays are over.
    mOutofDate = true;
    mHitSucessCount = 0;
    mLastHitCount = 0;
    mHitedPassedMap.clear();
    mFriends.clear();
    mEnemys.clear();
    std::shared_ptr<CombatUnit> owner = Owner();
    if (!owner) {
        // Nothing to fight for: back at its next running frame, where the end finds no owner.
        mDuration = 0;
        mHitCount = 0;
    } else {
        // Physical volumes ignore wall contact and get none of the skill changes in the other
        // branch.
        if (mData.Physical) {
            mData.HitCollider = false;
        } else {
            const bool extraHit = Holds(*owner, ESkillType::WanQuDanDao) ||
                                  Holds(*owner, ESkillType::HuiXuanDanDao) ||
                                  Holds(*owner, ESkillType::TanLiDanDao);
            // Adds one hit in total, however many of the three skills are held: a limit of 3
            // becomes 4. Limits of 0 or below keep their special meaning in Tick, and a definition
            // without damage gains nothing.
            if ((mData.Modulus > 0 || mData.FixedDamage > 0) && extraHit && mData.MaxHitCount > 0)
                ++mData.MaxHitCount;
            // With HitCollider off, Update no longer ends the volume on mHitCollider. Paths that
            // turn at a wall in FollowWalls need this to live on past the contact.
            if (Holds(*owner, ESkillType::ChuanQiangDan) || Holds(*owner, ESkillType::HuiXuanDanDao) ||
                Holds(*owner, ESkillType::TanLiDanDao))
                mData.HitCollider = false;
        }
        // Milliseconds; a definition without a duration lasts as long as the owner's FIRE_RATE
        // value.
        const int lifetime = mData.Duration >= 1 ? mData.Duration : owner->GetAttrib(EPA::FIRE_RATE);
        mDuration = static_cast<float>(lifetime) * 0.001f;
        // Without a count the checks come from the lifetime, rounded up: 250 ms gives 0.25 x 30 =
        // 7.5, so 8 checks. A count of 0 means no check at all.
        mHitCount =
            mData.HitCount >= 0 ? mData.HitCount : static_cast<int>(std::ceil(mDuration * kTicksPerSecond));
        SetUpPose(*owner);
        SetUpCollider(*owner);
    }
    // Set at each binding, with or without an owner, since the previous use of the object may have
    // left the other state.
    if (mPhysicalCollider) mPhysicalCollider->enabled(mData.Physical);
    engine::Ref<HitDefinition> self(this);
    const unsigned binding = mBinding;
    engine::Tweens::DelayedCall(
        kStartDelay,
        [self, binding] {
            if (self) self->Begin(binding);
        },
        true);
}

void HitDefinition::SetUpPose(CombatUnit& owner) {
    if (mData.Path.empty()) {
        mTransform->SetPositionAndRotation(mInitPos, mInitRot);
        return;
    }
    // One k is drawn and added to each angle of each node, so the nodes do not scatter against one
    // another. With a spread of 3 and k = -2, angles (0, 10, 0) become (-2, 8, -2).
    if (const int spread = mData.Trajectory; spread > 0) {
        const int k = engine::World::Current().Get<engine::Random>().Range(-spread, spread);
        for (Data::AttackDef::PathNode& node : mData.Path) {
            node.RotateX += k;
            node.RotateY += k;
            node.RotateZ += k;
        }
    }
    const Data::AttackDef::PathNode& first = mData.Path.front();
    mTransform->SetPositionAndRotation(mInitPos + mInitRot * first.GetPos(), mInitRot * first.GetRot());
    // The owner's range replaces the forward distance of the last node. It needs two nodes, so the
    // start pose set above is not affected; a range below 1 leaves the data's end point.
    const int range = owner.GetAttrib(EPA::RANGE_BONUS);
    if (mData.Path.size() >= 2 && range >= 1) mData.Path.back().Z = range;
}

// Scale is per mille: an attribute of 1500 scales the volume by 1.5. The collider component, the
// frame's class and FramType must all agree, otherwise the collider is switched off and sizing is
// skipped.
void HitDefinition::SetUpCollider(CombatUnit& owner) {
    if (!mData.IgnoreScale)
        mTransform->localScale(engine::Vector3::One() *
                               (static_cast<float>(owner.GetAttrib(EPA::HITDEFINITION_SCALE)) * 0.001f));
    const Data::AttackFrame* frame = mData.AttackType.get();
    auto* box = dynamic_cast<engine::BoxCollider*>(mCollider.Get());
    auto* sphere = dynamic_cast<engine::SphereCollider*>(mCollider.Get());
    const auto* cuboid = dynamic_cast<const Data::FrameCuboid*>(frame);
    const auto* ball = dynamic_cast<const Data::FramSphere*>(frame);
    // A definition whose shape is missing or is not the volume's hits nothing.
    const bool shaped = (box && cuboid && mData.FramType == Data::EHitDefnitionFrame::Cube) ||
                        (sphere && ball && mData.FramType == Data::EHitDefnitionFrame::Sphere);
    if (mCollider) mCollider->enabled(shaped);
    if (!shaped) {
        engine::Log::Warning("HitDefinition: 攻击框形状与类型不符 {0}", static_cast<int>(mData.FramType));
        return;
    }
    engine::Vector3 size;
    if (box) {
        size = cuboid->GetScale();
        box->size(size);
    } else {
        // Centimetres to units: a Radius of 150 gives r = 1.5. The size below is the diameter, 3,
        // so that half of it serves the anchor offset and the solid sphere just as it does for a
        // box.
        const float r = static_cast<float>(ball->Radius) * 0.01f;
        sphere->radius(r);
        size = engine::Vector3(r, r, r) * 2;
    }
    if (std::optional<engine::Vector3> centre = AnchorCentre(mData.AnchorType, size * 0.5f))
        mCollider->center(*centre);
    // A pooled volume keeps one drawing and replaces it at each binding.
    mAttackFrame =
        engine::Ref<engine::GameObject>(ActionHelper::ShowAttack(*mCollider, mAttackFrame.Get(), mData));
    // The solid collider takes the same size and centre, so that what collides matches what hits.
    if (!mData.Physical || !mPhysicalCollider) return;
    if (auto* solidBox = dynamic_cast<engine::BoxCollider*>(mPhysicalCollider.Get())) solidBox->size(size);
    if (auto* solidSphere = dynamic_cast<engine::SphereCollider*>(mPhysicalCollider.Get()))
        solidSphere->radius(size.x * 0.5f);
    mPhysicalCollider->center(mCollider->center());
}

void HitDefinition::Begin(unsigned binding) {
    if (binding != mBinding) return;
    // The owner may have gone during the start delay. The path is then skipped, but run is still
    // reached, so that Update can end the volume.
    if (std::shared_ptr<CombatUnit> owner = Owner()) SetUpPath(*owner);
    if (!mData.StartEffect.empty())
        mStartEffect = PoolPrefabHelper::SpawnPrefab(mData.StartEffect, engine::Vector3::Zero(),
                                                     engine::Quaternion::Identity(), *mTransform);
    engine::Ref<HitDefinition> self(this);
    // The binding is tested again here because Delay adds a second wait in which the volume may
    // have been ended or bound anew.
    auto run = [self, binding] {
        if (!self || binding != self->mBinding) return;
        self->mOutofDate = false;
        self->StartSelfEffect(binding);
    };
    // Path, sound and start effect have already begun; Delay only holds back Update and the self
    // effect. A Delay of 200 lets the volume run 0.25 s after binding, counting kStartDelay.
    if (mData.Delay <= 0)
        run();
    else
        engine::Tweens::DelayedCall(static_cast<float>(mData.Delay) * 0.001f, run, true);
}

// A volume that ends before the delay is over shows no self effect: End sets mOutofDate and
// changes mBinding.
void HitDefinition::StartSelfEffect(unsigned binding) {
    engine::Ref<HitDefinition> self(this);
    engine::Tweens::DelayedCall(kSelfEffectDelay, [self, binding] {
        if (!self || binding != self->mBinding || self->mOutofDate || self->mData.SelfEffect.empty()) return;
        self->mSelfEffect = PoolPrefabHelper::SpawnPrefab(self->mData.SelfEffect,
                                                          self->mData.SelfEffectOffset.KestrumVector3(),
                                                          engine::Quaternion::Identity(), *self->mTransform);
    });
}

// Chooses one way of moving. Physical volumes are launched; others need at least two nodes, or
// they stay where they were posed. The wall-following skills come first, then the curved path,
// then the data path, so an owner with several of these skills gets the first that applies.
void HitDefinition::SetUpPath(CombatUnit& owner) {
    engine::Transform* ownerTransform = owner.Transform();
    // Moves the attacker itself: AttackerLash is turned into the owner's facing and lasts
    // AttackerTime milliseconds.
    if (mData.AttackerTime >= 1 && ownerTransform && owner.ActionStatus())
        owner.ActionStatus()->SetLashVelocity(
            ownerTransform->rotation() * mData.AttackerLash.KestrumVector3(),
            static_cast<float>(mData.AttackerTime) * 0.001f);
    if (!mData.SelfSound.empty())
        if (engine::Transform* sound =
                PoolAudioHelper::SpawnPrefab(mData.SelfSound, mTransform->position(), mTransform->rotation()))
            PoolAudioHelper::DespawnPrefab(*sound, kSoundSeconds);
    // Force is given in the owner's axes and turned to world axes before it is added to the launch
    // velocity. The body must stop being kinematic first to move by its velocity.
    if (mData.Physical) {
        if (mRigidbody) {
            mRigidbody->isKinematic(false);
            const engine::Vector3 force = mData.Force.KestrumVector3();
            mRigidbody->velocity(owner.LaunchVelocity() +
                                 (ownerTransform ? ownerTransform->TransformDirection(force) : force));
        }
        return;
    }
    if (mData.Path.size() < 2) return;
    if (Holds(owner, ESkillType::TanLiDanDao) && FollowWalls(owner, true)) return;
    if (Holds(owner, ESkillType::HuiXuanDanDao) && FollowWalls(owner, false)) return;
    if (Holds(owner, ESkillType::WanQuDanDao)) {
        // Uses the first two nodes only and bends the way between them to one side, then the
        // other. For a second node at (0, 0, 10) the inner points are (-0.5, 0, 3.3) and (0.5, 0,
        // 6.6), before rotation.
        mData.PathType = static_cast<int>(engine::PathType::CatmullRom);
        const Data::AttackDef::PathNode& n0 = mData.Path[0];
        const Data::AttackDef::PathNode& n1 = mData.Path[1];
        const engine::Quaternion r0 = mInitRot * n0.GetRot();
        const engine::Quaternion r1 = mInitRot * n1.GetRot();
        const engine::Vector3 p1 = n1.GetPos();
        Tween({mInitPos + r0 * n0.GetPos(), mInitPos + r1 * (p1 * 0.33f + engine::Vector3(-0.5f, 0, 0)),
               mInitPos + r1 * (p1 * 0.66f + engine::Vector3(0.5f, 0, 0)), mInitPos + r1 * p1},
              mDuration);
        return;
    }
    std::vector<engine::Vector3> points;
    for (const Data::AttackDef::PathNode& node : mData.Path)
        points.push_back(mInitPos + (mInitRot * node.GetRot()) * node.GetPos());
    Tween(std::move(points), mDuration);
}

// The volume keeps the speed range / lifetime along the walls it meets. Without a range (RANGE_BONUS
// below 1) that speed has no value, and the data path is taken instead.
bool HitDefinition::FollowWalls(CombatUnit& owner, bool reflect) {
    // Centimetres to units: 500 gives rays of 5 units. The ray after each wall has the full range
    // again, not the rest of it.
    const float range = static_cast<float>(owner.GetAttrib(EPA::RANGE_BONUS)) * 0.01f;
    if (!(range > 0)) return false;
    const engine::LayerMask walls(static_cast<std::uint32_t>(LayerMaskHelper::HitBlockLayerMask()));
    engine::Vector3 origin = mTransform->position();
    engine::Vector3 direction = mTransform->forward();
    std::vector<engine::Vector3> points{mInitPos};
    float total = 0;
    // Ends at the first ray that meets no wall, or at the fifth wall hit, which bounds the path
    // between close walls.
    for (int i = 0; i < kMaxBounces; ++i) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, direction, hit, range, walls)) {
            points.push_back(origin + direction * range);
            total += range;
            break;
        }
        // Either mirrored at the wall or sent straight back the way it came.
        mDirection = reflect ? Reflect(direction, hit.normal) : -direction;
        points.push_back(hit.point);
        total += hit.distance;
        origin = hit.point;
        direction = mDirection;
    }
    // Keeps the speed constant: with range 5 and a lifetime of 1 s, a path of 3 + 5 = 8 units gets
    // 1.6 s. Update still ends the volume by mDuration, so the tail of a long path may not be
    // flown.
    Tween(std::move(points), total * mDuration / range);
    return true;
}

void HitDefinition::Tween(std::vector<engine::Vector3> points, float seconds) {
    const auto type = mData.PathType == 1 ? engine::PathType::CatmullRom : engine::PathType::Linear;
    auto tween = engine::Tweens::Path(*mTransform, std::move(points), seconds, type);
    tween->SetLookAhead(0.01f);
    // The target is the same transform that End passes to Tweens::Kill, which ties the path to
    // this volume.
    tween->SetEase(engine::Ease::Linear).SetTarget(*mTransform);
}

// Ending is decided before any work, so the frame that ends the volume runs no hit check. A
// missing owner counts as an end, which is why the owner can be dereferenced after that branch.
void HitDefinition::Update() {
    if (mOutofDate) return;
    const float dt = engine::Time::deltaTime();
    std::shared_ptr<CombatUnit> owner = Owner();
    bool ended = !owner || mLifeTime >= mDuration ||
                 (mData.MaxCountOuteDate && mData.MaxHitCount > 0 && mHitSucessCount >= mData.MaxHitCount);
    // Wall contact ends the volume even with lifetime and hits left; its effect falls back to the
    // ordinary hit effect when none is set.
    if (mData.HitCollider && mHitCollider) {
        ended = true;
        const std::string& effect =
            mData.HitColliderEffect.empty() ? mData.HitedEffect : mData.HitColliderEffect;
        if (owner && owner->InView()) PlayEffect(effect, mHitPoint);
    }
    if (ended) {
        End(owner);
        return;
    }
    // The pose is updated before the check, so hits are tested where the anchor is in this frame.
    Follow(*owner);
    Tick(dt, *owner);
    mLifeTime += dt;
}

void HitDefinition::End(const std::shared_ptr<CombatUnit>& owner) {
    mOutofDate = true;
    // Cancels a Begin, Delay or self effect still waiting for this use of the object.
    ++mBinding;
    if (engine::Transform* start = mStartEffect.Get()) PoolPrefabHelper::DespawnPrefab(*start);
    if (engine::Transform* selfEffect = mSelfEffect.Get()) {
        if (mData.SelfEffectStopMode != 0) {
            PoolPrefabHelper::DespawnPrefab(*selfEffect);
        } else {
            // Detached so its particles fade where they are.
            selfEffect->SetParent(nullptr);
            PoolPrefabHelper::DespawnPrefab(*selfEffect,
                                            static_cast<float>(mData.SelfEffectDelayTime) * 0.001f);
        }
    }
    mStartEffect = nullptr;
    mSelfEffect = nullptr;
    // Stops the body from moving on in the pool; SetUpPath releases it again for the next physical
    // use.
    if (mData.Physical && mRigidbody) mRigidbody->isKinematic(true);
    HitDefinitionPoolManager& pool = HitDefinitionPoolManager::Instance();
    // A chain fights for its owner: once the owner is gone there is nobody to strike for.
    if (owner) {
        // Done before Despawn: were this volume already in the pool, Spawn could hand it out as
        // its own successor and Bind would overwrite mData during this loop.
        for (const Data::AttackDef& chained : mData.TriggerAttackDefs)
            if (HitDefinition* next = pool.Spawn(chained.FramType))
                next->Bind(chained, *owner, mTransform->position(), mTransform->rotation());
    }
    // The path must stop before the object is pooled, or it would go on moving the volume under
    // its next binding.
    engine::Tweens::Kill(*mTransform);
    pool.Despawn(*this);
}

// Position and rotation follow separately, each by its own flag, at the first node's offset from
// the anchor. With both flags off, only the path or the physics moves the volume.
void HitDefinition::Follow(const CombatUnit& owner) {
    if (!mData.RelativePosition && !mData.RelativeRotation) return;
    engine::Transform* anchor = Anchor(owner, mData.PointType);
    if (!anchor) return;
    // A following definition without a path follows the anchor itself.
    const Data::AttackDef::PathNode first =
        mData.Path.empty() ? Data::AttackDef::PathNode{} : mData.Path.front();
    if (mData.RelativePosition)
        mTransform->position(anchor->position() + anchor->rotation() * first.GetPos());
    if (mData.RelativeRotation) mTransform->rotation(anchor->rotation() * first.GetRot());
}

// A frame runs at most one check, however many ticks fell due in it.
void HitDefinition::Tick(float deltaTime, CombatUnit& owner) {
    // A limit of -1 means no limit. A limit of 0 is met from the start, so such a volume never
    // checks, though it still lives out its duration.
    if (mData.MaxHitCount != -1 && mHitSucessCount >= mData.MaxHitCount) return;
    bool checked = false;
    // Ticks are spread evenly from time 0. With 8 checks in 0.25 s they fall at 0, 0.03125, 0.0625
    // and so on; a first frame of 0.05 s uses up two of them and checks once. Counting the skipped
    // ticks keeps a slow frame from pushing its checks into later frames.
    while (mLastHitCount < mHitCount &&
           static_cast<float>(mLastHitCount) * mDuration / static_cast<float>(mHitCount) <
               mLifeTime + deltaTime) {
        ++mLastHitCount;
        if (!checked) {
            checked = true;
            CheckHit(owner);
        }
    }
}

// Draws nothing at quality 0 or below. HitedEffectDelayTime, in milliseconds, is how long the
// effect stays before it returns to its pool.
void HitDefinition::PlayEffect(const std::string& name, engine::Vector3 position) const {
    if (name.empty() || OptionsHelper::Quality() <= 0) return;
    if (engine::Transform* effect =
            PoolPrefabHelper::SpawnPrefab(name, position, engine::Quaternion::Identity()))
        PoolPrefabHelper::DespawnPrefab(*effect, static_cast<float>(mData.HitedEffectDelayTime) * 0.001f);
}

}  // namespace game
