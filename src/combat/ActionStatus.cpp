#include "src/combat/ActionStatus.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "src/combat/ActionManager.h"
#include "src/combat/CombatUnit.h"
#include "src/combat/HitDefinition.h"
#include "src/combat/HitDefinitionPoolManager.h"

namespace game {
namespace {

// The upper bound of the window that closes a play, so that a trigger time of 100 still fires when
// a state ends or wraps.
constexpr float kPlayEnd = 1.00001f;

int WholePlays(float normalizedTime) {
    return static_cast<int>(std::trunc(normalizedTime));
}

}  // namespace

ActionStatus::ActionStatus(CombatUnit& owner) : mOwner(owner) {
    const int id = owner.ActionID() > 0 ? owner.ActionID() : owner.UnitID();
    mUnitActionInfo = ActionManager::Instance().GetUnitActionInfo(id);
    ChangeActionGroup(owner.StartActionGroup());
    if (owner.IsHero()) ChangeActionSkillGroup();
}

bool ActionStatus::ChangeActionGroup(int idx) {
    return ChangeGroup(idx, mActionGroup, mActionDictionary);
}

bool ActionStatus::ChangeActionSkillGroup() {
    return ChangeGroup(-1, mActionSkillGroup, mActionSkillDictionary);
}

bool ActionStatus::ChangeGroup(int idx, const Data::ActionGroup*& group,
                               std::unordered_map<int, const Data::Action*>& dictionary) {
    const Data::ActionGroup* found = mUnitActionInfo ? mUnitActionInfo->GetActionGroup(idx) : nullptr;
    const int unitId = mOwner.UnitID();
    if (!found) {
        engine::Log::Error("ActionStatus: 找不到动作组数据 ID:{0} GroupIndex:{1}", unitId, idx);
        return false;
    }
    group = found;
    dictionary.clear();
    for (const Data::Action& action : found->ActionList) {
        auto [it, fresh] = dictionary.try_emplace(engine::StringToHash(action.ID), &action);
        // Two names of one hash cannot both be matched to a state: the first keeps it.
        if (!fresh)
            engine::Log::Error("ActionStatus: 动作名哈希重复 ID:{0} GroupIndex:{1} {2} {3}", unitId, idx,
                               it->second->ID, action.ID);
    }
    return true;
}

void ActionStatus::FrameStep(float) {
    if (!mUnitActionInfo) return;
    engine::Animator* animator = mOwner.Animator();
    if (!animator) return;
    const int layers = animator->layerCount();
    for (int layer = 0; layer < layers; ++layer) {
        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
        StepLayer(layer, {info.shortNameHash, info.fullPathHash, info.normalizedTime, info.loop});
    }
}

void ActionStatus::StepLayer(int layer, const StateInfo& cur) {
    StateInfo& stored = mLastStates[layer];
    const StateInfo last = stored;
    stored = cur;
    const int nL = WholePlays(last.normalizedTime), nC = WholePlays(cur.normalizedTime);
    const float fC = cur.normalizedTime - static_cast<float>(nC);
    // Normalised time only runs forward within one play, so a state whose time went back was
    // entered again (an attack played twice in a row): it starts over like a new state instead of
    // losing the early part of its second play.
    if (last.fullPathHash != cur.fullPathHash || cur.normalizedTime < last.normalizedTime) {
        CollectEvents(cur.shortNameHash, 0, fC);
        return;
    }
    if (cur.loop) {
        const float s = last.normalizedTime - static_cast<float>(nL);
        if (nC != nL) {
            CollectEvents(cur.shortNameHash, s, kPlayEnd);
            CollectEvents(cur.shortNameHash, 0, fC);
        } else {
            CollectEvents(cur.shortNameHash, s, fC);
        }
        return;
    }
    const float cs = std::clamp(last.normalizedTime, 0.0f, 1.0f);
    const float ce = std::clamp(cur.normalizedTime, 0.0f, 1.0f);
    if (nL == 0 && nC == 0) {
        if (ce != cs) CollectEvents(cur.shortNameHash, cs, ce);
    } else if (nL == 0 && nC >= 1) {
        CollectEvents(last.shortNameHash, cs, kPlayEnd);
    }
}

void ActionStatus::CollectEvents(int nameHash, float start, float end) {
    const Data::Action* action = nullptr;
    if (auto it = mActionDictionary.find(nameHash); it != mActionDictionary.end())
        action = it->second;
    else if (auto skill = mActionSkillDictionary.find(nameHash); skill != mActionSkillDictionary.end())
        action = skill->second;
    if (!action) return;
    auto inWindow = [&](int triggerTime) {
        const float t = static_cast<float>(triggerTime) * 0.01f;
        return start <= t && t < end;
    };
    if (start <= 0 && end > 0 && !action->Stop) {
        mCanMove = action->CanMove;
        mCanRotate = action->CanRotate;
        mCanHurt = action->CanHurt;
        mCanAttack = action->CanAttack;
        const Data::ActionGroup* group = mActionGroup ? mActionGroup : mActionSkillGroup;
        mActionLevel = action->ActionLevel != 0 ? action->ActionLevel : group->DefaultActionLevel;
    }
    for (const Data::Event& event : action->Events)
        if (inWindow(event.TriggerTime)) TriggerEvent(event);
    for (const Data::AttackDef& definition : action->AttackDefs)
        if (inWindow(definition.TriggerTime)) CreateHitDefine(definition);
}

bool ActionStatus::AttackDefFires(const Data::AttackDef& definition, bool holdsSkill, int skillLevel) {
    if (definition.SkillBaseID > 0 && holdsSkill) return definition.SkillLevel == skillLevel;
    return definition.SkillLevel < 0;
}

void ActionStatus::CreateHitDefine(const Data::AttackDef& definition) {
    const bool holds = definition.SkillBaseID > 0 && mOwner.ContainsSkill(definition.SkillBaseID);
    if (!AttackDefFires(definition, holds, holds ? mOwner.SkillLevel(definition.SkillBaseID) : 0)) return;
    if (HitDefinition* volume = HitDefinitionPoolManager::Instance().Spawn(definition.FramType))
        volume->Bind(definition, mOwner);
}

void ActionStatus::PhysicsStep(float deltaTime) {
    ProcessLash(deltaTime);
}

void ActionStatus::SetLashVelocity(engine::Vector3 velocity, float lashTime) {
    // An equal or stronger running push is not replaced by a weaker one.
    if (mLashTime > 0 && mVelocity.Magnitude() >= velocity.Magnitude()) return;
    mVelocity = velocity;
    mLashTime = lashTime;
}

bool ActionStatus::ProcessLash(float deltaTime) {
    if (mLashTime <= 0) return false;
    // The step that uses the time up still pushes with the full force: the push does not decay.
    mLashTime -= deltaTime;
    engine::Rigidbody* body = mOwner.Rigidbody();
    if (!body) return false;
    body->AddForce(mVelocity, engine::ForceMode::Force);
    return true;
}

}  // namespace game
