#pragma once
// A fighter of a battle scene: the hero of any player, an AI monster or a pet. The unit component
// (UnitInfo) makes it when the unit's object is created; it lives as long as anything refers to it,
// so a killer that left or a removed monster can still be read (its engine parts then read none).
// The engine's callbacks, the remote calls, the combat engine and the levels drive it through its
// virtual operations; the unit kinds replace those their Parts of the game give them.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/math/Vector3.h"
#include "src/combat/CombatUnit.h"
#include "src/combat/ECombatResult.h"
#include "src/combat/EPA.h"
#include "src/records/rows/SkillBase.h"
#include "src/records/rows/UnitBase.h"
#include "src/units/ERandomItemType.h"
#include "src/units/EUnitCamp.h"
#include "src/units/SkillPackage.h"

namespace engine {
class Animator;
class BehaviorTree;
class CapsuleCollider;
class GameObject;
class NetworkView;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
namespace nav {
class AvoidanceController;
class PathRequester;
}  // namespace nav
}  // namespace engine

namespace game {

class ActionStatus;
class BuffManager;
class UnitInfo;
class WeaponBase;
struct ItemBase;

class Unit : public CombatUnit, public std::enable_shared_from_this<Unit> {
public:
    explicit Unit(game::UnitInfo& unitInfo);
    ~Unit() override;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // The creation step, run when the unit component is created (its values are in place).
    virtual void OnCreated();
    // Run once before the unit's first frame.
    virtual engine::Task<> SetUpAsync();
    // The object was enabled: registration, and the level's spawn notice.
    virtual void OnSpawned();
    // The object was disabled (also on its way to destruction).
    virtual void OnDespawned();
    // Every 0.2 s, first after 1 s.
    virtual void RepeatingUpdate();
    // Every second, first after 1 s: refreshes IsVisible.
    virtual void RepeatingSecond();
    // Each physics step: the action state's knock-back.
    virtual void PhysicsStep(float deltaTime);
    // Each frame: the action state, then the buffs.
    virtual void FrameStep(float deltaTime);
    // The animation's inverse-kinematics pass.
    virtual void IKStep();
    // On the owning client: destroys the object through the realtime service, so every client drops it.
    void DestroyOnNetwork() override;
    virtual void UpdateAttributes();
    virtual void UpdateSkillAttributes();
    // The base has no attributes: 0 for every index.
    int GetAttrib(EPA idx) override;
    // The hit feedback, on the attacker's client only.
    virtual void Hurt(Unit* attacker, int damage, ECombatResult result);
    // Records the attacker (the unit of that view id; 0 or below: the air raid) and the assister, on
    // the client that owns this unit.
    virtual void CheckAttacker(int viewId);
    virtual void SetCurHP(int value);
    void AddHP(int value) override;
    virtual void AddExp(int value);
    virtual void AddFraction(int value);
    virtual void AddKillerUnit(int unitID, const std::string& name, int exp);
    virtual void AddAssists(int exp);
    virtual void AddCrystal();
    void AddDamageStatistics(int value) override;
    virtual void AddItem(ERandomItemType type);
    virtual void AddStrength(int value);
    virtual void UseRolling();
    virtual void UseSkill(int id);
    virtual void UseEmo(int type, int index);
    // Stores the level in the unit component, then updates the attributes.
    virtual void SetLevel(int level);
    void ReceiveFire() override;
    void Reload(int type) override;
    virtual void ReloadWeapon();
    virtual void OnRespawn();
    // Marks the unit dead (once), stops its AI and tells the level.
    virtual void OnDead();
    // Forgets the parent, the attacker and the assister, and lives again.
    virtual void OnRevive();
    virtual void Equip(const std::vector<const ItemBase*>& replaceItems);
    virtual bool SetWeapon(const ItemBase* itemBase);
    // Only on the client that owns the unit.
    void AddBuff(int id) override;
    // Moves the unit to the other camp's list of the registry.
    virtual void SetCamp(EUnitCamp type);
    // Shown by the overhead box; a unit without a box shows nothing.
    void InfoPopup(EInfoPopupType type, int num) override;

    // The unit component's values; 0 (and not a hero) once its object is gone.
    int UnitID() const override;
    int ActionID() const override;
    int StartActionGroup() const override;
    bool IsHero() const override;

    // The unit component that made this unit; none once its object is gone.
    game::UnitInfo* UnitInfo() const;
    const game::UnitBase* UnitBase() const { return mUnitBase; }
    const game::SkillBase* MainSkillBase() const { return mMainSkillBase; }
    const game::SkillBase* SubSkillBase() const { return mSubSkillBase; }
    game::SkillPackage& SkillPackage() { return mSkillPackage; }
    const game::SkillPackage& SkillPackage() const { return mSkillPackage; }
    engine::GameObject* SceneObject() const override;
    engine::Transform* Transform() const override;
    engine::Animator* Animator() const override;
    engine::CapsuleCollider* Collider() const;
    engine::Rigidbody* Rigidbody() const override;
    engine::NetworkView* NetworkView() const;
    engine::nav::PathRequester* PathRequester() const;
    engine::nav::AvoidanceController* AvoidanceController() const;
    engine::BehaviorTree* BehaviorTree() const;
    game::ActionStatus* ActionStatus() const override { return mActionStatus.get(); }
    game::BuffManager* BuffManager() const { return mBuffManager.get(); }
    const std::shared_ptr<Unit>& AttackerUnit() const { return mAttackerUnit; }
    const std::shared_ptr<Unit>& AssistsUnit() const { return mAssistsUnit; }
    const std::shared_ptr<Unit>& ParentOwner() const { return mParentUnit; }
    void ParentOwner(std::shared_ptr<Unit> parent) { mParentUnit = std::move(parent); }
    const std::shared_ptr<Unit>& PetUnit() const { return mPetUnit; }
    void PetUnit(std::shared_ptr<Unit> pet) { mPetUnit = std::move(pet); }
    bool Dead() const override { return mDead; }
    // False without a network view, else whether this client owns the view.
    bool IsMine() const override;

    // Whether the root of the parent chain (a pet's hero) holds the skill.
    bool ContainsSkill(int id) const override;
    bool ContainsSkill(ESkillType id) const { return ContainsSkill(static_cast<int>(id)); }
    // The level held by the root of the parent chain: a pet fights at its hero's level.
    int SkillLevel(int id) const override;
    // Whether the unit's own pet is of that unit id (the parent chain is not followed).
    bool ContainsPet(int id) const;
    bool ContainsPet(EPetType id) const { return ContainsPet(static_cast<int>(id)); }
    // The sound from the audio pool at the unit's pose, back in the pool after 3 s.
    void PlayAudio(const std::string& clipName) override;
    // Local scale = GetAttrib(SCALE) per mille.
    void UpdateScale() override;

    // The weapon models in the two slots, or none; the current one is the one in hand.
    WeaponBase* MainWeapon() const;
    WeaponBase* SubWeapon() const;
    void MainWeapon(WeaponBase* weapon);
    void SubWeapon(WeaponBase* weapon);
    WeaponBase* CurrentWeapon() const;

    // The skill operations. Add and remove publish the whole package to the room when sync is set
    // and this client owns the unit; a SKILL buff changes a level without publishing it.
    engine::FireAndForget AddSkillItem(int id, bool sync) override;
    engine::FireAndForget RemoveSkillItem(int id, bool sync) override;
    // One level up (false when the table has no next level) or down (false when not held).
    engine::Task<bool> ApplySkillItem(int id);
    engine::Task<bool> ApplyRemoveSkillItem(int id);
    // Queues an update to that package; updates run one after another in the order of the calls.
    void SetSkillPackage(game::SkillPackage package);
    // Makes the unit's package match the given one, level by level.
    engine::Task<> UpdateSkillPackage(game::SkillPackage package);
    // A package published by the unit's owner (its remote call or its room property): queued when
    // the bytes hold a whole valid package, else logged and dropped.
    void ReceiveSkillPackage(std::string_view bytes);
    // The room property that holds the published package of the member of that nickname.
    static std::string SkillPackageKey(const std::string& nickname);

    // The action data's view of the unit.
    std::weak_ptr<CombatUnit> Handle() override { return weak_from_this(); }
    bool InView() const override { return IsVisible; }
    engine::Transform* WeaponShootPoint() const override;
    engine::Transform* WeaponCasingPoint() const override;
    // Hands without weapons while an action needs them (a roll, a throw); logged when the unit
    // component lists fewer than the two hand mounts.
    void ShowHandWeapons(bool active) override;
    engine::Camera* BattleCamera() const override;

    // The hit volumes' and the damage formula's view of the unit (UnitCombat.cpp).
    int Camp() const override;
    int Level() const override;
    std::shared_ptr<CombatUnit> ParentCombatUnit() const override { return mParentUnit; }
    engine::Collider* BodyCollider() const override;
    engine::Transform* ShootTarget() const override;
    engine::Vector3 LaunchVelocity() const override { return Velocity; }
    std::optional<int> WeaponCoefficient() const override;
    void HurtBy(CombatUnit* attacker, int damage, ECombatResult result) override;
    int SkillCountByType(int type) const override { return mSkillPackage.FindItemCountByType(type); }
    bool HoldsMainAndSubSkill() const override { return mMainSkillBase && mSubSkillBase; }

    bool IsBombing = false;  // the last damage came without an attacking player (the air raid)
    bool IsObserved = false;
    bool IsAppeared = false;
    bool IsGrass = false;
    engine::Vector3 Velocity;  // launch velocity of thrown attacks, written by the aim indicators
    bool IsVisible = false;    // inside the battle camera's view; refreshed once a second

protected:
    const game::SkillBase* mMainSkillBase = nullptr;                // the hero's main skill
    const game::SkillBase* mSubSkillBase = nullptr;                 // the skill of type 2 applied last
    engine::Ref<engine::SkinnedMeshRenderer> mSkinnedMeshRenderer;  // flashes on a hit; set by the kinds

private:
    friend class game::UnitInfo;
    // The unit component is going: the references to other units go with it, so that units that
    // refer to each other (a hero and its pet, two players who hit each other) are freed.
    void DropReferences();
    // The end of the parent chain: the unit whose skills this one fights with.
    const Unit& Root() const;

    game::SkillPackage mSkillPackage;
    std::shared_ptr<Unit> mPetUnit;
    engine::Ref<game::UnitInfo> mUnitInfo;
    const game::UnitBase* mUnitBase = nullptr;
    engine::Ref<engine::GameObject> mSceneObject;
    engine::Ref<engine::Transform> mTransform;
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::CapsuleCollider> mCollider;
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Ref<engine::NetworkView> mNetworkView;
    engine::Ref<engine::nav::PathRequester> mPathRequester;
    engine::Ref<engine::nav::AvoidanceController> mAvoidanceController;
    engine::Ref<engine::BehaviorTree> mBehaviorTree;
    std::unique_ptr<game::ActionStatus> mActionStatus;
    std::unique_ptr<game::BuffManager> mBuffManager;
    std::shared_ptr<Unit> mParentUnit;
    std::shared_ptr<Unit> mAttackerUnit;
    std::shared_ptr<Unit> mAssistsUnit;
    bool mDead = false;
    std::string mTweenIDRimColor;
    engine::Ref<WeaponBase> mMainWeapon;
    engine::Ref<WeaponBase> mSubWeapon;
    // The skill-package updates not begun yet, and whether one runs.
    std::deque<game::SkillPackage> mSkillPackageQueue;
    bool mUpdatingSkillPackage = false;

    engine::FireAndForget RunSkillPackageUpdates();
    // After a synced change on the owning client: the remote call and the room property.
    void PublishSkillPackage();
};

}  // namespace game
