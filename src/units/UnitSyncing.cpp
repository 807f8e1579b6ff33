/*
 * Streams a unit's state from the client that writes its network view to the clients that read it.
 * Awake registers the component with the view, whose OnSerializeView calls then lead to Write or
 * Read. Both walk the same field order, chosen by IsOrgan and IsMonster, so a change to one needs
 * the same change in the other, and the flags must agree on both ends. Read applies a record only
 * once all of it has passed.
 */
#include "src/units/UnitSyncing.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/net/NetworkView.h"
#include "src/combat/BuffManager.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<UnitSyncing>("UnitSyncing")
                      .Base<engine::Behaviour>()
                      .Field("IsMonster", &UnitSyncing::IsMonster)
                      .Field("IsOrgan", &UnitSyncing::IsOrgan);

// Heroes stream the state of their action layer; monsters and props that of their base layer.
constexpr int kHeroLayer = 2;
constexpr int kBaseLayer = 0;

// A missing animator or layer gives 0, which PlayState on the other side takes as nothing to play.
int StateOf(const engine::Animator* animator, int layer) {
    if (!animator || layer >= animator->layerCount()) return 0;
    return animator->GetCurrentAnimatorStateInfo(layer).shortNameHash;
}

// Leaves a state that already plays at its own time.
void PlayState(engine::Animator* animator, int layer, int hash) {
    if (animator && hash != 0 && layer < animator->layerCount()) animator->Play(hash, layer);
}

// One NaN or infinite component is enough to reject the vector.
bool Finite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void UnitSyncing::Awake() {
    mUnitInfo = GetComponent<game::UnitInfo>();
    auto* view = GetComponent<engine::NetworkView>();
    // Without a view there is nothing to observe, and the component stays idle.
    if (!view) return;
    if (auto* transformSync = GetComponent<engine::NetworkTransformSync>()) view->AddObserved(*transformSync);
    view->AddObserved(*this);
}

void UnitSyncing::OnSerializeView(engine::net::StateStream& stream, const engine::NetworkMessageInfo&) {
    game::UnitInfo* info = mUnitInfo.Get();
    // Write and Read dereference both pointers without testing them, so this check has to come
    // first.
    if (!info || !info->Unit) return;
    if (stream.IsWriting())
        Write(stream);
    else
        Read(stream);
}

void UnitSyncing::Write(engine::net::StateStream& stream) {
    Unit& unit = *mUnitInfo->Unit;
    engine::Animator* animator = unit.Animator();
    // Tested before IsMonster, so an organ's record is a single state hash even if both flags are
    // set.
    if (IsOrgan) {
        stream.Send(int32_t{StateOf(animator, kBaseLayer)});
        return;
    }
    const BuffManager* buffs = unit.BuffManager();
    // Leaves before the first Send, so a unit without buffs management contributes no partial
    // record.
    if (!buffs) return;
    stream.Send(int32_t{unit.GetAttrib(EPA::HP_CURRENT)});
    if (IsMonster) {
        stream.Send(int32_t{StateOf(animator, kBaseLayer)});
        // The 1.0 stands in when there is no animator, so the record keeps its length and the
        // fields after it stay in place.
        stream.Send(animator ? animator->GetFloat("AttackSpeed") : 1.0f);
        stream.Send(animator ? animator->GetFloat("MoveSpeed") : 1.0f);
    } else {
        stream.Send(int32_t{StateOf(animator, kHeroLayer)});
        stream.Send(unit.Velocity);
        stream.Send(unit.IsObserved);
        stream.Send(unit.IsAppeared);
        stream.Send(unit.IsGrass);
    }
    // Only the ids travel, not how far each buff has run; the list closes the record for heroes
    // and monsters alike.
    engine::net::IntArray ids;
    for (const auto& [id, buff] : buffs->BuffList()) ids.push_back(id);
    stream.Send(std::move(ids));
}

// Applies what Write sent. Of the buff ids, those already in the unit's list are skipped, or each
// record would add them again: with 3 held and 3 and 5 received, only 5 is added.
void UnitSyncing::Read(engine::net::StateStream& stream) {
    Unit& unit = *mUnitInfo->Unit;
    engine::Animator* animator = unit.Animator();
    if (IsOrgan) {
        int32_t hash = 0;
        if (stream.Receive(hash)) PlayState(animator, kBaseLayer, hash);
        return;
    }
    // The whole record is read before any of it is applied: a record that does not fit the layout
    // changes nothing.
    int32_t hp = 0, hash = 0;
    float attackSpeed = 1, moveSpeed = 1;
    engine::Vector3 velocity;
    bool observed = false, appeared = false, grass = false;
    engine::net::IntArray ids;
    // The chain stops at the first field that does not fit, so nothing after it is read.
    bool ok = stream.Receive(hp) && stream.Receive(hash);
    if (IsMonster)
        ok = ok && stream.Receive(attackSpeed) && stream.Receive(moveSpeed) && std::isfinite(attackSpeed) &&
             std::isfinite(moveSpeed);
    else
        ok = ok && stream.Receive(velocity) && stream.Receive(observed) && stream.Receive(appeared) &&
             stream.Receive(grass) && Finite(velocity);
    // The speeds or the velocity have passed the finite test by now, so NaN can reach neither the
    // animator nor the unit.
    ok = ok && stream.Receive(ids);
    if (!ok) {
        engine::Log::Warning("UnitSyncing: state record of unit {0} skipped: it does not fit the layout",
                             mUnitInfo->UnitID);
        return;
    }
    // The received value replaces the local one, so a reading client follows the writer's hit
    // points and does not add up hits itself.
    unit.SetCurHP(hp);
    if (IsMonster) {
        PlayState(animator, kBaseLayer, hash);
        if (animator) {
            animator->SetFloat("AttackSpeed", attackSpeed);
            animator->SetFloat("MoveSpeed", moveSpeed);
        }
    } else {
        PlayState(animator, kHeroLayer, hash);
        unit.Velocity = velocity;
        unit.IsObserved = observed;
        unit.IsAppeared = appeared;
        unit.IsGrass = grass;
    }
    // Buffs the owner no longer lists end by their own timers here.
    if (BuffManager* buffs = unit.BuffManager())
        for (int32_t id : ids)
            if (!buffs->BuffList().contains(id)) buffs->AddBuff(id);
}

}  // namespace game
