#pragma once
#include <vector>

#include "engine/core/WorldService.h"

namespace engine {

class Animator;

// Steps the world's animators in step 7 of the frame, in the order they were made, each while it
// is active and enabled.
class AnimationSystem final : public WorldService {
public:
    void Animate(float dt) override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);

private:
    std::vector<Animator*> mAnimators;
};

}  // namespace engine
