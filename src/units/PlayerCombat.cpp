// The hero taking hits, dying and living again.
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/Random.h"
#include "src/combat/EInfoPopupType.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/units/Player.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

// Hurt picks the one client that reports a hit to the others, so that a blow seen on several
// screens is sent once: the victim's client for monsters, the attacker's for everyone else. OnDead
// and OnRevive put the animator's four layers into matching states, so a layer changed in one must
// be considered in the other.
constexpr float kEffectSeconds = 3.0f;
// The air raid's unit: its hits credit no killer.
constexpr int kAirRaidUnitID = 8000;
constexpr int kDeathAnimations = 3;

void PlayFromStart(engine::Animator& animator, int layer, const std::string& state) {
    animator.Play(state, layer, 0.0f);
}

}  // namespace

// A hit without an attacker goes to the base only and is not sent.
void Player::Hurt(Unit* attacker, int damage, ECombatResult result) {
    if (Dead()) return;
    Unit::Hurt(attacker, damage, result);
    if (!attacker) return;
    const game::UnitInfo* attackerInfo = attacker->UnitInfo();
    engine::NetworkView* attackerView = attacker->NetworkView();
    engine::NetworkView* view = NetworkView();
    if (!view) return;
    // The attacker by its view: a monster's owner is the room (or the master), not a player.
    const int attackerId = attackerView ? attackerView->viewID() : 0;
    if (attackerInfo && attackerInfo->UnitType == EUnitType::MONSTER) {
        // A monster is the master's: the hit counts once, from the hero's own client.
        if (!IsMine()) return;
        // The air raid sends -1 in place of its view id; an attacker without a view sends 0.
        const int id = attacker->UnitID() == kAirRaidUnitID ? -1 : attackerId;
        view->RPC("RPCHurt", engine::net::RpcTarget::All,
                  {engine::Variant(id), engine::Variant(static_cast<int>(result)), engine::Variant(damage)});
        return;
    }
    // If A hits B while C watches, only A's client gets past this line. It shows the popup itself,
    // hence the call to Others; the monster branch shows none here and calls All.
    if (!attacker->IsMine()) return;
    InfoPopup(PopupOf(result), damage);
    view->RPC(
        "RPCHurt", engine::net::RpcTarget::Others,
        {engine::Variant(attackerId), engine::Variant(static_cast<int>(result)), engine::Variant(damage)});
}

// AddHP calls this whenever the points reach 0, so the check keeps a hero already dead from
// replaying its death.
void Player::OnDead() {
    if (Dead()) return;
    Unit::OnDead();
    if (engine::Animator* animator = Animator()) {
        PlayFromStart(*animator, 0, "Idle");
        PlayFromStart(*animator, 1, "IdleShoot");
        PlayFromStart(*animator, 2, "Idle");
        // The number completes the state's name, so the animator needs a Dead_ state for each
        // value drawn.
        const int which = engine::World::Current().Get<engine::Random>().Range(0, kDeathAnimations);
        PlayFromStart(*animator, 3, "Dead_" + std::to_string(which));
    }
    // The effect is given the place and rotation of the death, not the hero's transform as the
    // level-up effect is.
    if (engine::Transform* transform = Transform())
        if (engine::Transform* fx =
                PoolPrefabHelper::SpawnPrefab("Fx_Dead", transform->position(), transform->rotation()))
            PoolPrefabHelper::DespawnPrefab(*fx, kEffectSeconds);
}

// Layer 3 holds the death animation and must go back to Idle too, or the revived hero would keep
// its death pose. Hit points are not touched here.
void Player::OnRevive() {
    Unit::OnRevive();
    if (engine::Animator* animator = Animator()) {
        PlayFromStart(*animator, 0, "Idle");
        PlayFromStart(*animator, 1, "IdleShoot");
        PlayFromStart(*animator, 2, "Idle");
        PlayFromStart(*animator, 3, "Idle");
    }
}

}  // namespace game
