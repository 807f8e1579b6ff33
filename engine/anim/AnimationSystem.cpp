#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::Animate(float dt) {
    // Animators made during the pass (an IK callback spawning an object) wait for the next frame.
    const size_t count = mAnimators.size();
    for (size_t i = 0; i < count && i < mAnimators.size(); ++i)
        if (Animator* a = mAnimators[i]; a->isActiveAndEnabled()) a->Advance(dt);
}

void AnimationSystem::Register(Animator& animator) {
    mAnimators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    std::erase(mAnimators, &animator);
}

}  // namespace engine
