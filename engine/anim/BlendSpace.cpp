/*
 * Averages the root motions of a 2D blend, using weights found by comparing each motion with every
 * other and then scaled to sum to 1.
 */
#include "engine/anim/BlendSpace.h"

#include <algorithm>

namespace engine {

BlendSample SampleBlend(const std::vector<AnimatorBlendMotion>& motions, Vector2 at) {
    std::vector<float> weights(motions.size(), 1.0f);
    float total = 0;
    for (size_t i = 0; i < motions.size(); ++i) {
        Vector2 pi = motions[i].Position;
        for (size_t j = 0; j < motions.size(); ++j) {
            if (i == j) continue;
            Vector2 edge{motions[j].Position.x - pi.x, motions[j].Position.y - pi.y};
            float length2 = edge.x * edge.x + edge.y * edge.y;
            if (length2 <= 0) continue;  // two motions at one point share it
            // Runs from 0 at motion i to 1 at motion j. For motions at (0,0) and (2,0) sampled at
            // (0.5,0) it is 0.25 and 0.75, giving weights 0.75 and 0.25.
            float along = ((at.x - pi.x) * edge.x + (at.y - pi.y) * edge.y) / length2;
            weights[i] = std::min(weights[i], std::clamp(1 - along, 0.0f, 1.0f));
        }
        total += weights[i];
    }
    BlendSample out;
    // Avoids dividing by zero, for instance with no motions.
    if (total <= 0) return out;
    for (size_t i = 0; i < motions.size(); ++i) {
        float w = weights[i] / total;
        out.velocity += motions[i].Velocity * w;
        out.yawSpeed += motions[i].YawSpeed * w;
    }
    return out;
}

}  // namespace engine
