/*
 * Runs one buff from its table row through start, frame steps and end. Reset must come first,
 * since it sets the manager and row that the other methods read. OnStart and FrameStep apply the
 * row's change through Apply, which counts the applications, and OnEnd uses that count to take
 * back exactly as many. Unit-wide attribute changes go to the manager, while invincibility and
 * skills go straight to the owner.
 */
#include "src/combat/Buff.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/combat/ActionStatus.h"
#include "src/combat/BuffManager.h"
#include "src/combat/CombatUnit.h"
#include "src/combat/EPANames.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/records/rows/BuffBase.h"

namespace game {
namespace {

// The end effect stays this long before it goes back to the pool.
constexpr float kEndEffectSeconds = 3.0f;
// The buff's action fades in over this share of the state's length, on the hero's action layer.
constexpr float kActionFade = 0.2f;
constexpr int kActionLayer = 2;

}  // namespace

void Buff::Reset(BuffManager& manager, const game::BuffBase& row, uint64_t serial) {
    mBuffManager = &manager;
    mBuffBase = &row;
    mSerial = serial;
    mBuffType = static_cast<Data::EBuffType>(row.Type);
    // The raw number is checked, not the cast enum; an invalid type falls back to Once, so the
    // buff cannot linger.
    if (row.Type < 0 || row.Type > static_cast<int>(Data::EBuffType::Delta)) {
        engine::Log::Error("BuffManager: BuffBase ID:{0} 的类型无效 Type:{1}", row.ID, row.Type);
        mBuffType = Data::EBuffType::Once;
    }
    // MAX stands for no attribute: Apply then changes nothing, but the buff still runs its time
    // and effects.
    mAttrib = EPA::MAX;
    mMultipy = 0;
    mAdded = 0;
    if (!row.AttribEffect.empty()) {
        if (auto attrib = EPAFromName(row.AttribEffect)) {
            mAttrib = *attrib;
            mMultipy = row.Multipy;
            mAdded = row.Add;
        } else {
            engine::Log::Error("BuffManager: BuffBase ID:{0} 的属性无效 AttribEffect:{1}", row.ID,
                               row.AttribEffect);
        }
    }
    // The row holds milliseconds: 1500 becomes 1.5 seconds.
    mLeftTime = static_cast<float>(row.Time) * 0.001f;
    mDeltaTime = static_cast<float>(row.Delta) * 0.001f;
    // Zero makes a Delta buff tick on its first frame step.
    mCheckTime = 0;
    mTicks = 0;
    mStartEffect = nullptr;
    mKeepEffect = nullptr;
}

bool Buff::OnStart() {
    CombatUnit& owner = mBuffManager->Owner();
    if (!mBuffBase->TriggerEffect.empty())
        mStartEffect = PlayEffect(mBuffBase->TriggerEffect, Data::EEffectBindMode::PARENT);
    if (!mBuffBase->KeepEffect.empty())
        mKeepEffect = PlayEffect(mBuffBase->KeepEffect, Data::EEffectBindMode::SUB);
    if (owner.IsMine() && !mBuffBase->Action.empty())
        if (engine::Animator* animator = owner.Animator())
            animator->CrossFade(mBuffBase->Action, kActionFade, kActionLayer);
    // Delta is left out because its first application comes from FrameStep.
    if (mBuffType != Data::EBuffType::Delta) Apply(false);
    for (int id : mBuffBase->StartBuff) mBuffManager->AddBuff(id);
    return mBuffType != Data::EBuffType::Once;
}

bool Buff::FrameStep(float deltaTime) {
    // A row with negative time leaves here every frame, so it neither runs out nor ticks.
    if (mLeftTime < 0) return false;
    if (mBuffType == Data::EBuffType::Delta) {
        // At most one tick a frame: a long frame does not heal twice.
        if (mCheckTime <= 0) {
            // Adding the interval instead of resetting it carries the overshoot along. With an
            // interval of 1 s and frames of 0.4 s, the timer ends the first three frames at 0.6,
            // 0.2 and -0.2, so the second tick falls on the fourth frame.
            mCheckTime += mDeltaTime;
            Apply(false);
        }
        mCheckTime -= deltaTime;
    }
    mLeftTime -= deltaTime;
    // Strictly below zero: a time that lands on exactly 0 gets one more frame.
    return mLeftTime < 0;
}

void Buff::OnEnd() {
    // What a Once buff changed is permanent.
    if (mBuffType == Data::EBuffType::Once) return;
    if (!mBuffBase->EndEffect.empty())
        if (engine::Transform* effect = PlayEffect(mBuffBase->EndEffect, Data::EEffectBindMode::PARENT))
            PoolPrefabHelper::DespawnPrefab(*effect, kEndEffectSeconds);
    for (engine::Ref<engine::Transform>* held : {&mStartEffect, &mKeepEffect}) {
        // The reference may be empty, when no effect was played for it.
        if (engine::Transform* effect = held->Get()) PoolPrefabHelper::DespawnPrefab(*effect);
        *held = nullptr;
    }
    // Hit points stay as the ticks left them. For other attributes each Apply(true) lowers mTicks
    // by one, so three ticks of +5 are undone by three calls of -5.
    if (mAttrib == EPA::HP_CURRENT) return;
    while (mTicks > 0) Apply(true);
}

void Buff::Apply(bool end) {
    CombatUnit& owner = mBuffManager->Owner();
    // Counted before the switch, so that the loop in OnEnd finishes even for cases that return
    // early.
    mTicks += end ? -1 : 1;
    switch (mAttrib) {
        case EPA::MAX:
            return;
        case EPA::GOD:
            if (game::ActionStatus* status = owner.ActionStatus()) status->IsGod(!end);
            return;
        case EPA::SKILL:
            if (end)
                owner.RemoveSkillItem(mAdded, false);
            else
                owner.AddSkillItem(mAdded, false);
            return;
        default:
            // Taking back is the same call with both signs turned.
            mBuffManager->Apply(mAttrib, end ? -mMultipy : mMultipy, end ? -mAdded : mAdded);
    }
}

engine::Transform* Buff::PlayEffect(const std::string& name, Data::EEffectBindMode mode) {
    engine::Transform* at = mBuffManager->Owner().Transform();
    if (!at) return nullptr;
    // SUB hands over the unit's transform as parent with no offset; the other modes only use its
    // current position and rotation.
    if (mode == Data::EEffectBindMode::SUB)
        return PoolPrefabHelper::SpawnPrefab(name, engine::Vector3::Zero(), engine::Quaternion::Identity(),
                                             *at);
    return PoolPrefabHelper::SpawnPrefab(name, at->position(), at->rotation());
}

}  // namespace game
