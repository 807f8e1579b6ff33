#pragma once
// A weapon model a hero holds: its item row, its clip and damage coefficient, and the points on the
// model the effects and the hands use. The model comes from the pool "PoolPrefab"; the hero gives
// it its owner, then its item (which fills the clip), then a mount.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/pool/PoolNotice.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class Unit;
struct ItemBase;

class WeaponBase : public engine::Behaviour, public engine::IPoolNotice {
public:
    // The clip size with the owner's bonus: the base plus the bonus's share of it per mille, rounded
    // up. Exact in integers, so 30 with a bonus of 500 holds 45 (a float product of the share would
    // round 15 up to 16).
    static int MaxClipOf(int baseClip, int clipMaxBonus);

    std::shared_ptr<Unit> Owner() const { return mOwner.lock(); }
    void Owner(const std::shared_ptr<Unit>& owner) { mOwner = owner; }
    const game::ItemBase* ItemBase() const { return mItemBase; }
    // Loads the clip values of the item's level 1 equipment row and fills the clip; set the owner
    // first, its bonus counts. A row without equipment values leaves them as they are.
    void ItemBase(const game::ItemBase* row);
    int Clip() const { return mClip; }
    void Clip(int value) { mClip = value; }
    // Read while the weapon has an owner; without one the bonus is 0.
    int MaxClip() const;
    int Coefficient() const { return mCoefficient; }

    // In hand, or into the holster (which shows the holstered pose from its start).
    void SetMain(engine::Transform& parent);
    void SetSub(engine::Transform& parent);

    // Back in the pool: a reused model starts without owner, item or shots.
    void OnDespawned(engine::SpawnPool& pool) override;

    bool IsSelect = false;  // the weapon in hand
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Transform> Shoot;   // the muzzle
    engine::Ref<engine::Transform> Casing;  // the shell ejection point
    engine::Ref<engine::Transform> LeftHand;
    engine::Ref<engine::Transform> RightHand;
    engine::Vector3 MainOffect;
    engine::Vector3 MainRotationOffect;  // Euler angles, degrees
    engine::Vector3 SubOffect;
    engine::Vector3 SubRotationOffect;
    std::string HideAnim = "IdleShoot";

private:
    std::weak_ptr<Unit> mOwner;
    const game::ItemBase* mItemBase = nullptr;
    int mClip = 0;
    int mMaxClip = 0;
    int mCoefficient = 0;
};

}  // namespace game
