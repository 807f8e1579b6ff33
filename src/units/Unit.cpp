/*
 * Base behaviour shared by the fighters: it caches the engine components of the unit's object,
 * registers the unit, and passes physics and frame steps to its action state and buffs. OnCreated
 * must run first, since the getters and steps work from what it fills in. Damage goes through Hurt
 * for feedback and CheckAttacker for credit, and OnDead and OnRevive switch the dead flag that
 * both test. Skill questions are answered by the end of the parent chain. Many operations are
 * empty here and do something only where a derived kind overrides them.
 */
#include "src/units/Unit.h"

#include "engine/ai/bt/BehaviorTree.h"
#include "engine/ai/nav/AvoidanceController.h"
#include "engine/ai/nav/PathRequester.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "src/combat/ActionHelper.h"
#include "src/combat/ActionStatus.h"
#include "src/combat/BuffManager.h"
#include "src/core/ColorHelper.h"
#include "src/core/audio/AudioManager.h"
#include "src/core/pools/PoolAudioHelper.h"
#include "src/data/UnitTables.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitManager.h"
#include "src/units/UnitNotices.h"

namespace game {
namespace {

// The skills whose holder slows (3000) and marks (3010) whoever it hits.
constexpr int kSlowBuff = 3000;
constexpr int kMarkBuff = 3010;

}  // namespace

Unit::Unit(game::UnitInfo& unitInfo) : mUnitInfo(unitInfo) {}

Unit::~Unit() = default;

game::UnitInfo* Unit::UnitInfo() const {
    return mUnitInfo.Get();
}
int Unit::UnitID() const {
    const game::UnitInfo* info = UnitInfo();
    return info ? info->UnitID : 0;
}
int Unit::ActionID() const {
    const game::UnitInfo* info = UnitInfo();
    return info ? info->ActionID : 0;
}
int Unit::StartActionGroup() const {
    const game::UnitInfo* info = UnitInfo();
    return info ? info->ActionGroup : 0;
}
bool Unit::IsHero() const {
    const game::UnitInfo* info = UnitInfo();
    return info && (info->UnitType == EUnitType::LOCAL_PLAYER || info->UnitType == EUnitType::OTHER_PLAYER);
}
engine::GameObject* Unit::SceneObject() const {
    return mSceneObject.Get();
}
engine::Transform* Unit::Transform() const {
    return mTransform.Get();
}
engine::Animator* Unit::Animator() const {
    return mAnimator.Get();
}
engine::CapsuleCollider* Unit::Collider() const {
    return mCollider.Get();
}
engine::Rigidbody* Unit::Rigidbody() const {
    return mRigidbody.Get();
}
engine::NetworkView* Unit::NetworkView() const {
    return mNetworkView.Get();
}
engine::nav::PathRequester* Unit::PathRequester() const {
    return mPathRequester.Get();
}
engine::nav::AvoidanceController* Unit::AvoidanceController() const {
    return mAvoidanceController.Get();
}
engine::BehaviorTree* Unit::BehaviorTree() const {
    return mBehaviorTree.Get();
}

bool Unit::IsMine() const {
    engine::NetworkView* view = NetworkView();
    return view && view->isMine();
}

void Unit::OnCreated() {
    game::UnitInfo* info = UnitInfo();
    if (!info) return;
    mUnitBase = UnitBaseManager::Instance().GetItem(info->UnitID);
    engine::GameObject& object = info->gameObject();
    mSceneObject = &object;
    mTransform = &object.transform();
    mAnimator = object.GetComponent<engine::Animator>();
    mCollider = object.GetComponent<engine::CapsuleCollider>();
    mRigidbody = object.GetComponent<engine::Rigidbody>();
    mNetworkView = object.GetComponent<engine::NetworkView>();
    mPathRequester = object.GetComponent<engine::nav::PathRequester>();
    mAvoidanceController = object.GetComponent<engine::nav::AvoidanceController>();
    mBehaviorTree = object.GetComponent<engine::BehaviorTree>();
    // These two come after the component references, so the unit handed to them already answers
    // its getters.
    mActionStatus = std::make_unique<game::ActionStatus>(*this);
    mBuffManager = std::make_unique<game::BuffManager>(*this);
    // The instance id keeps the tween name apart per object: id 42 gives "42RimColor", so Hurt
    // stops this unit's flash and not another's.
    mTweenIDRimColor = std::to_string(object.transform().GetInstanceID()) + "RimColor";
}

engine::Task<> Unit::SetUpAsync() {
    // The overhead box is borrowed here once the box pool exists in the scene.
    ActionHelper::ShowBound(*this, nullptr);
    co_return;
}

void Unit::OnSpawned() {
    game::UnitInfo* info = UnitInfo();
    if (!info || !info->AddUnitManager) return;
    // Registration precedes the notice, so a listener can already find the unit in the registry.
    // Without AddUnitManager neither happens.
    UnitManager::Instance().Add(shared_from_this());
    if (auto& notice = UnitNotices::Instance().AddUnit) notice(*this);
}

void Unit::OnDespawned() {
    game::UnitInfo* info = UnitInfo();
    if (info && info->AddUnitManager) UnitManager::Instance().Remove(shared_from_this());
}

void Unit::RepeatingUpdate() {}

void Unit::RepeatingSecond() {
    // Seen only through the battle camera; without it nothing is in view.
    engine::Camera* camera = BattleCamera();
    engine::Transform* transform = Transform();
    if (!camera || !transform) {
        IsVisible = false;
        return;
    }
    const engine::Vector3 view = camera->WorldToViewportPoint(transform->position());
    // Viewport coordinates run from 0 to 1 across the screen, and z is the distance in front of
    // the camera. The z test matters because a point behind it can still land inside the square:
    // (0.5, 0.5, -3) is not visible.
    IsVisible = view.x > 0 && view.x < 1 && view.y > 0 && view.y < 1 && view.z > 0;
}

void Unit::PhysicsStep(float deltaTime) {
    // Null until OnCreated has run, so an earlier step does nothing.
    if (mActionStatus) mActionStatus->PhysicsStep(deltaTime);
}

void Unit::FrameStep(float deltaTime) {
    if (mActionStatus) mActionStatus->FrameStep(deltaTime);
    if (mBuffManager) mBuffManager->FrameStep(deltaTime);
}

void Unit::IKStep() {}

void Unit::DestroyOnNetwork() {
    engine::NetworkView* view = NetworkView();
    // Clients that do not own the view leave the destruction to the one that does.
    if (!view || !view->isMine()) return;
    view->GetWorld().Get<engine::NetworkService>().Destroy(*view);
}

void Unit::UpdateAttributes() {
    UpdateScale();
}

void Unit::UpdateSkillAttributes() {
    // The qualified call bypasses virtual dispatch: a derived UpdateAttributes is not run from
    // here, only the base's scaling.
    Unit::UpdateAttributes();
}

int Unit::GetAttrib(EPA) {
    return 0;
}

void Unit::Hurt(Unit* attacker, int damage, ECombatResult) {
    if (mDead) return;
    // Each client gets the hit but only the attacker's goes on, so the feedback is not played for
    // everyone. Zero damage gives none.
    if (damage < 1 || !attacker || !attacker->IsMine()) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayShot("HeadShot_0" +
                        std::to_string(engine::World::Current().Get<engine::Random>().Range(1, 3)));
    // The sound has already played by now, so a unit without a renderer is still heard, just not
    // seen to flash.
    engine::SkinnedMeshRenderer* renderer = mSkinnedMeshRenderer.Get();
    if (!renderer) return;
    auto material = renderer->material();
    if (!material) return;
    // The running flash is stopped before the colour is reset; otherwise a second hit within 0.1 s
    // would leave two tweens writing the same colour.
    engine::Tweens::Kill(mTweenIDRimColor);
    material->SetColor("_RimColor", ColorHelper::NormalRimColor);
    engine::Tweens::MaterialColor(material, "_RimColor", ColorHelper::TranslucentRimColor, 0.1f)
        ->SetId(mTweenIDRimColor);
}

// Keeps the last attacker and the last different one before it. Hits from views 7, 9 and 9 again
// leave 9 as attacker and 7 as assister, since a repeated id does not replace the assister. An id
// of 0 or below clears the attacker but keeps the assister.
void Unit::CheckAttacker(int viewId) {
    if (mDead) return;
    if (viewId <= 0) {
        mAttackerUnit = nullptr;
        IsBombing = true;
        return;
    }
    if (mAttackerUnit) {
        engine::NetworkView* view = mAttackerUnit->NetworkView();
        // An attacker whose object is gone has no view left to compare: it is not kept as the assister.
        if (view && view->viewID() != viewId) mAssistsUnit = mAttackerUnit;
    }
    // Cleared before the search, so an id that matches no registered unit leaves no attacker
    // instead of the previous one.
    mAttackerUnit = nullptr;
    IsBombing = false;
    // By the view, not its owner: room objects (the monsters) are all owned by the room or the master.
    for (const auto& unit : UnitManager::Instance().UnitInfos()) {
        engine::NetworkView* view = unit->NetworkView();
        if (view && view->viewID() == viewId) {
            mAttackerUnit = unit;
            break;
        }
    }
    // Attacker and assister are recorded on whichever client runs this, but the buffs are added
    // only by the unit's owner. ContainsSkill follows the attacker's parent chain, so a pet's hit
    // carries its hero's skills.
    if (!mAttackerUnit || !IsMine()) return;
    if (mAttackerUnit->ContainsSkill(ESkillType::JianSuDan)) AddBuff(kSlowBuff);
    if (mAttackerUnit->ContainsSkill(ESkillType::FangDaSheXian)) AddBuff(kMarkBuff);
}

void Unit::SetCurHP(int) {}
void Unit::AddHP(int) {}
void Unit::AddExp(int) {}
void Unit::AddFraction(int) {}
void Unit::AddKillerUnit(int, const std::string&, int) {}
void Unit::AddAssists(int) {}
void Unit::AddCrystal() {}
void Unit::AddDamageStatistics(int) {}
void Unit::AddItem(ERandomItemType) {}
void Unit::AddStrength(int) {}
void Unit::UseRolling() {}
void Unit::UseSkill(int) {}

void Unit::UseEmo(int, int) {
    // Shown in the overhead box's bubble; a unit without a box shows nothing.
}

void Unit::SetLevel(int level) {
    // The level is stored first, so an UpdateAttributes override that reads it sees the new value.
    if (game::UnitInfo* info = UnitInfo()) info->Level = level;
    UpdateAttributes();
}

void Unit::ReceiveFire() {}
void Unit::Reload(int) {}
void Unit::ReloadWeapon() {}
void Unit::OnRespawn() {}

void Unit::OnDead() {
    if (mDead) return;
    // Set before the tree, buffs and notice are touched, so a nested call from any of them returns
    // at once and the level is told a single time.
    mDead = true;
    if (engine::BehaviorTree* tree = BehaviorTree()) tree->DisableBehavior();
    if (mBuffManager) mBuffManager->Clear();
    if (auto& notice = UnitNotices::Instance().OnDead) notice(*this);
}

// The pet reference is kept: only the links to parent, attacker and assister are cleared.
void Unit::OnRevive() {
    mParentUnit = nullptr;
    mAttackerUnit = nullptr;
    mAssistsUnit = nullptr;
    mDead = false;
}

void Unit::Equip(const std::vector<const ItemBase*>&) {}

bool Unit::SetWeapon(const ItemBase*) {
    // With no models to place, the base has nothing that can fail; Player::SetWeapon ends with
    // this result once its own placement succeeded.
    return true;
}

void Unit::AddBuff(int id) {
    if (IsMine() && mBuffManager) mBuffManager->AddBuff(id);
}

void Unit::SetCamp(EUnitCamp type) {
    game::UnitInfo* info = UnitInfo();
    // An unchanged camp is ignored. The new one is written before Add, so the registry reads the
    // unit's new side when it files it.
    if (!info || type == info->UnitCamp) return;
    info->UnitCamp = type;
    if (info->AddUnitManager) UnitManager::Instance().Add(shared_from_this());
}

void Unit::InfoPopup(EInfoPopupType, int) {}

// Walks up until a unit has no parent, so a hero is its own root and a pet ends at its hero. The
// chain must never form a loop, or this would not return.
const Unit& Unit::Root() const {
    const Unit* root = this;
    while (root->mParentUnit) root = root->mParentUnit.get();
    return *root;
}

bool Unit::ContainsSkill(int id) const {
    return Root().mSkillPackage.Items.contains(id);
}

int Unit::SkillLevel(int id) const {
    const auto& items = Root().mSkillPackage.Items;
    auto found = items.find(id);
    // 0 means not held, which cannot be confused with a real level because those start at 1.
    return found == items.end() ? 0 : found->second.Level;
}

bool Unit::ContainsPet(int id) const {
    return mPetUnit && mPetUnit->mUnitBase && mPetUnit->mUnitBase->ID == id;
}

void Unit::PlayAudio(const std::string& clipName) {
    engine::Transform* transform = Transform();
    if (!transform) return;
    if (engine::Transform* sound =
            PoolAudioHelper::SpawnPrefab(clipName, transform->position(), transform->rotation()))
        PoolAudioHelper::DespawnPrefab(*sound, 3.0f);
}

void Unit::UpdateScale() {
    // A SCALE of 1000 keeps normal size and 1500 gives 1.5. GetAttrib is virtual, so the derived
    // kind supplies the value; the base's 0 would shrink the object to nothing.
    if (engine::Transform* transform = Transform())
        transform->localScale(engine::Vector3::One() * (static_cast<float>(GetAttrib(EPA::SCALE)) * 0.001f));
}

// Shared pointers in a ring keep each other alive: a hero holds its pet and the pet holds its
// hero, so neither count reaches zero until these are reset.
void Unit::DropReferences() {
    mParentUnit = nullptr;
    mPetUnit = nullptr;
    mAttackerUnit = nullptr;
    mAssistsUnit = nullptr;
}

}  // namespace game
