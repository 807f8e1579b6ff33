/*
 * Runs an AI enemy from its table row to its death. The row is copied, scaled by the number of
 * players and read through GetAttrib, which lays the buffs on top. Hits come in through Hurt, hit
 * points change in AddHP, and reaching zero there leads to OnDead, where the owning client sends
 * out drops, rewards and the death. SetUpAsync prepares the behaviour tree; RepeatingUpdate then
 * switches AI, root motion and physics on for the owner and off for everyone else, and FrameStep
 * calls it at once when ownership changes.
 */
#include "src/units/Monster.h"

#include <cmath>

#include "engine/ai/bt/BehaviorTree.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "src/combat/BuffManager.h"
#include "src/data/UnitTables.h"
#include "src/scene/GlobalScript.h"
#include "src/units/UnitInfo.h"
#include "src/units/ai/PathInfo.h"

namespace game {
namespace {

// The death action: its action data removes the monster at its end.
constexpr const char* kDeathState = "D0000";

// Gives 0 outside a room, which ScaleForRoom treats like a single player.
int PlayersInRoom() {
    auto* net = engine::World::Current().Find<engine::NetworkService>();
    if (!net || !net->Client().InRoom()) return 0;
    return net->Client().CurrentRoom()->PlayerCount();
}

// A unit without a network view simply sends nothing, so OnDead can pass a view without checking
// it.
void Send(engine::NetworkView* view, const char* method, engine::net::RpcTarget target,
          const std::vector<engine::Variant>& args = {}) {
    if (view) view->RPC(method, target, args);
}

}  // namespace

Monster::Monster(game::UnitInfo& unitInfo) : Unit(unitInfo) {}

void Monster::ScaleForRoom(MonsterAttrib& attrib, int players) {
    // A lone player meets the row's own values.
    if (players < 2) return;
    // Half of players times the value is added on top, so two players double it and four triple
    // it. For three players and 1001 hit points: 3003 halved is 1501.5, floored to 1501, making
    // 2502.
    attrib.HPMax += static_cast<int>(std::floor(static_cast<float>(players * attrib.HPMax) * 0.5f));
    attrib.Damage += static_cast<int>(std::floor(static_cast<float>(players * attrib.Damage) * 0.5f));
}

int Monster::DropsFor(int killFraction) {
    // One pickup per full 100, the rest dropped: 250 gives 2 and 50 gives none.
    return static_cast<int>(std::floor(static_cast<float>(killFraction) * 0.01f));
}

void Monster::OnCreated() {
    Unit::OnCreated();
    // Must run before AddHP: with the maximum still 0, AddHP would hold the hit points at 0 and go
    // straight to OnDead.
    UpdateAttributes();
    AddHP(GetAttrib(EPA::HP_MAX));
    if (engine::GameObject* object = SceneObject())
        mSkinnedMeshRenderer = object->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

void Monster::UpdateAttributes() {
    const game::UnitInfo* info = UnitInfo();
    const MonsterAttrib* row =
        info ? MonsterAttribManager::Instance().GetItem(info->UnitID, info->Level) : nullptr;
    if (row) {
        // A copy, because ScaleForRoom writes to it. Scaling the table's row itself would compound
        // with each update and reach every monster of the same unit and level.
        mMonsterAttrib = GlobalScript::DeepCopy(*row);
    } else {
        // Without its row the monster fights with nothing rather than with the last level's values.
        if (info)
            engine::Log::Warning("Monster: no MonsterAttrib row {0} level {1}", info->UnitID, info->Level);
        mMonsterAttrib = {};
    }
    // The room is counted at this moment only, so a player who joins or leaves changes the numbers
    // at the next update. The current hit points are not rescaled.
    ScaleForRoom(mMonsterAttrib, PlayersInRoom());
    Unit::UpdateAttributes();
}

int Monster::GetAttrib(EPA idx) {
    const MonsterAttrib& a = mMonsterAttrib;
    int value = 0;
    switch (idx) {
        case EPA::HP_CURRENT:
            // Returned directly, so buffs do not alter the current hit points.
            return mCurHP;
        case EPA::HP_MAX:
            value = a.HPMax;
            break;
        case EPA::DAMAGE:
            value = a.Damage;
            break;
        case EPA::DEFENSE:
            value = a.Defense;
            break;
        case EPA::DODGE:
            value = a.Dodge;
            break;
        case EPA::CRITICAL:
            value = a.Critical;
            break;
        case EPA::CRITICAL_DAMAGE:
            value = a.CriticalDamage;
            break;
        case EPA::REVERT_EXP:
            value = a.RevertExp;
            break;
        case EPA::REVERT_HP:
            value = a.RevertHP;
            break;
        case EPA::RANGE_BONUS:
            value = a.RangeBonus;
            break;
        case EPA::FIRE_RATE:
            value = a.FireRate;
            break;
        case EPA::MOVE_SPEED:
            value = a.MoveSpeed;
            break;
        case EPA::ROTATION_SPEED:
            value = a.RotationSpeed;
            break;
        case EPA::VAMPIRE:
            value = a.Vampire;
            break;
        case EPA::SCALE:
            value = a.Scale;
            break;
        case EPA::INJURY_REBOUND:
            value = a.InjuryRebound;
            break;
        case EPA::ATTACK_SPEED:
            value = a.AttackSpeed;
            break;
        case EPA::RELOAD_SPEED:
            value = a.ReloadSpeed;
            break;
        case EPA::DRAW_SPEED:
            value = a.DrawSpeed;
            break;
        case EPA::MAGNET_SCALE:
            value = a.MagnetScale;
            break;
        case EPA::HITDEFINITION_SCALE:
            value = a.HitDefinitionScale;
            break;
        case EPA::CLIP_MAX:
            value = a.ClipMax;
            break;
        case EPA::VISION:
            value = a.Vision;
            break;
        // These have no field in the row and start from 0, but still pass through the buffs below.
        case EPA::NONE:
        case EPA::SKILL:
        case EPA::GOD:
        case EPA::MAX:
            break;
    }
    // Buffs are worked in at each read and never stored, so mMonsterAttrib stays free of them and
    // needs no undoing when a buff ends.
    return BuffManager() ? BuffManager()->Apply(idx, value) : value;
}

void Monster::Hurt(Unit* attacker, int damage, ECombatResult result) {
    if (Dead()) return;
    Unit::Hurt(attacker, damage, result);
    // Only the client that owns the attacker reports the hit; otherwise each client that sees it
    // would send the same damage again.
    if (!attacker || !attacker->IsMine()) return;
    engine::NetworkView* view = attacker->NetworkView();
    // A view id of 0 tells the receivers that the attacker has no network view.
    Send(NetworkView(), "RPCHurt", engine::net::RpcTarget::All,
         {engine::Variant(view ? view->viewID() : 0), engine::Variant(static_cast<int>(result)),
          engine::Variant(damage)});
}

// Sets the value as it comes, without the limits of AddHP and without triggering death.
void Monster::SetCurHP(int value) {
    mCurHP = value;
}

// Takes damage as a negative delta. With a maximum of 500, 480 plus 50 is held at 500, while 480
// less 600 becomes 0 and calls OnDead.
void Monster::AddHP(int delta) {
    int hp = mCurHP + delta;
    if (hp >= GetAttrib(EPA::HP_MAX)) hp = GetAttrib(EPA::HP_MAX);
    if (hp <= 0) {
        mCurHP = 0;
        OnDead();
    } else {
        mCurHP = hp;
    }
}

void Monster::OnDead() {
    // AddHP calls this each time the hit points end at 0, so later hits on a dead monster must
    // stop here or the rewards would be sent again.
    if (Dead()) return;
    Unit::OnDead();
    // As a trigger the collider no longer blocks anything, so units can walk through the body.
    // This happens on every client that runs the method.
    if (engine::CapsuleCollider* collider = Collider()) collider->isTrigger(true);
    // From here on only the owner acts; otherwise each client would ask for drops and pay the
    // killer.
    if (!IsMine()) return;
    if (engine::Animator* animator = Animator()) animator->Play(kDeathState, 0, 0);
    engine::Transform* transform = Transform();
    Send(NetworkView(), "RPCRandomItem", engine::net::RpcTarget::MasterClient,
         {engine::Variant(transform ? transform->position() : engine::Vector3{}),
          engine::Variant(DropsFor(mMonsterAttrib.KillFraction))});
    // Killer and assister are paid separately and either may be missing, in which case its reward
    // is left out.
    if (const auto& killer = AttackerUnit())
        Send(killer->NetworkView(), "RPCKiller", engine::net::RpcTarget::All,
             {engine::Variant(UnitID()), engine::Variant(UnitBase() ? UnitBase()->Name : std::string()),
              engine::Variant(mMonsterAttrib.KillFraction)});
    if (const auto& assister = AssistsUnit())
        Send(assister->NetworkView(), "RPCAssists", engine::net::RpcTarget::All,
             {engine::Variant(mMonsterAttrib.AssistsFraction)});
    Send(NetworkView(), "RPCDead", engine::net::RpcTarget::Others);
}

engine::Task<> Monster::SetUpAsync() {
    co_await Unit::SetUpAsync();
    const game::UnitInfo* info = UnitInfo();
    engine::BehaviorTree* tree = BehaviorTree();
    if (!info || !info->AIEnable || !tree) co_return;
    // Set on every client with AI enabled, not just the owner, because RepeatingUpdate may start
    // the tree later on a client that takes the monster over.
    tree->SetVariableValue("TargetOwner", std::static_pointer_cast<Unit>(shared_from_this()));
    tree->SetVariableValue("TargetPath", PathInfo{});
    // The attribute is in thousandths: 2500 becomes 2.5.
    tree->SetVariableValue("RotationSpeed", static_cast<float>(GetAttrib(EPA::ROTATION_SPEED)) * 0.001f);
    if (IsMine()) {
        tree->SetVariableValue("Played", true);
        tree->EnableBehavior();
    }
}

void Monster::RepeatingUpdate() {
    engine::Animator* animator = Animator();
    engine::Rigidbody* body = Rigidbody();
    if (!IsMine()) {
        // On the other clients neither the animation nor the physics may move the monster, or they
        // would pull against the position coming from the owner.
        if (animator) animator->applyRootMotion(false);
        if (body) body->isKinematic(true);
        // A client that handed the monster over (a master switch) stops its AI, so no two clients
        // drive one monster.
        if (engine::BehaviorTree* tree = BehaviorTree(); tree && tree->IsEnabled()) tree->DisableBehavior();
        return;
    }
    if (animator) animator->applyRootMotion(true);
    if (body) body->isKinematic(false);
    const game::UnitInfo* info = UnitInfo();
    if (info && info->AIEnable)
        if (engine::BehaviorTree* tree = BehaviorTree()) tree->EnableBehavior();
}

void Monster::FrameStep(float deltaTime) {
    // Ownership moves when the master client leaves: the new owner takes the monster over in the
    // frame it learns of it instead of standing it still until the next 0.2 s tick.
    if (IsMine() != mOwned) {
        mOwned = IsMine();
        RepeatingUpdate();
    }
    Unit::FrameStep(deltaTime);
}

void Monster::PhysicsStep(float deltaTime) {
    Unit::PhysicsStep(deltaTime);
    engine::Animator* animator = Animator();
    if (!animator) return;
    // Both speeds are in thousandths, so 1200 plays at 1.2. They are read anew at each physics
    // step, so a buff on them shows without further calls.
    animator->SetFloat("AttackSpeed", static_cast<float>(GetAttrib(EPA::ATTACK_SPEED)) * 0.001f);
    animator->SetFloat("MoveSpeed", static_cast<float>(GetAttrib(EPA::MOVE_SPEED)) * 0.001f);
}

}  // namespace game
