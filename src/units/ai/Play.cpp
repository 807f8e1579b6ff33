/*
 * Starts an animator state for a behaviour-tree task and then polls it. OnStart requests the
 * replay or cross-fade, and OnUpdate compares the current state's hash on the same layer before it
 * looks at the time. Without a live owner or an animator, OnStart does nothing and OnUpdate fails.
 */
#include "src/units/ai/Play.h"

#include "engine/ai/bt/TaskReflect.h"
#include "engine/anim/Animator.h"
#include "src/units/Unit.h"

namespace game::Quarrytide {
namespace {

using engine::bt::TaskStatus;

const auto kPlay = engine::bt::TaskReflect<Play>("Quarrytide.Play")
                       .Base<engine::bt::Action>()
                       .Field("TargetOwner", &Play::TargetOwner)
                       .Field("StateName", &Play::StateName)
                       .Field("Fade", &Play::Fade)
                       .Field("Layer", &Play::Layer)
                       .Field("NormalizedTime", &Play::NormalizedTime)
                       .Field("Count", &Play::Count);

engine::Animator* AnimatorOf(const SharedUnit& owner) {
    Unit* unit = Alive(owner);
    return unit ? unit->Animator() : nullptr;
}

}  // namespace

void Play::OnStart() {
    engine::Animator* animator = AnimatorOf(TargetOwner);
    if (!animator) return;
    const int layer = Layer.Value();
    if (animator->GetCurrentAnimatorStateInfo(layer).shortNameHash ==
        engine::Animator::StringToHash(StateName.Value())) {
        // Already in the state: a counted run starts again at NormalizedTime, or the time already
        // played would count towards it.
        if (Count >= 1) animator->Play(StateName.Value(), layer, NormalizedTime.Value());
        return;
    }
    animator->CrossFade(StateName.Value(), Fade.Value(), layer);
}

TaskStatus Play::OnUpdate() {
    engine::Animator* animator = AnimatorOf(TargetOwner);
    if (!animator) return TaskStatus::Failure;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(Layer.Value());
    if (state.shortNameHash != engine::Animator::StringToHash(StateName.Value())) return TaskStatus::Running;
    // With Count below 1, the default, being in the state is enough. With Count 2, a
    // normalizedTime of 1.9 keeps running and 2.0 succeeds.
    if (Count < 1 || state.normalizedTime >= static_cast<float>(Count)) return TaskStatus::Success;
    return TaskStatus::Running;
}

}  // namespace game::Quarrytide
