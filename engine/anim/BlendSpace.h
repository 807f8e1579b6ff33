#pragma once
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

struct BlendSample {
    Vector3 velocity;
    float yawSpeed = 0;
};

// Root motion of a 2D blend at `at`, by gradient-band weights (freeform cartesian): each motion
// weighs by how far `at` lies on its side of every other motion; exact at a motion's position.
BlendSample SampleBlend(const std::vector<AnimatorBlendMotion>& motions, Vector2 at);

}  // namespace engine
