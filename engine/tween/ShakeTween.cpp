/*
 * Shakes a transform by moving it through a list of offsets around its resting place. The
 * constructor draws the whole list, Begin records the resting local position, and Apply blends
 * between neighbouring offsets, so playback uses no random numbers. The zero offsets at both ends
 * bring the transform back to rest.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

// Redraws vectors too short to give a reliable direction, and settles for right after eight tries.
Vector3 RandomDirection(Random& random) {
    for (int i = 0; i < 8; ++i) {
        Vector3 v = random.InsideUnitSphere();
        if (v.SqrMagnitude() > 1e-4f) return v.Normalized();
    }
    return Vector3::Right();
}

}  // namespace

ShakeTween::ShakeTween(Transform& target, float duration, Vector3 strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut, Random& random)
    : Tween(duration), mTransform(target) {
    SetTarget(target);
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    // Uses the base class's cleaned duration, not the raw parameter. Vibrato 10 over 0.5 seconds
    // gives 5 segments; the minimum of 2 keeps the fade's divisor above zero.
    const int count = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * this->duration())));
    mOffsets.push_back(Vector3::Zero());
    Vector3 direction = RandomDirection(random);
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            Vector3 axis = RandomDirection(random);
            float angle = random.Range(-randomness, randomness);
            // Reverses the last direction before turning it, so randomness 0 swings back and forth
            // along one line.
            direction = (Quaternion::AngleAxis(angle, axis) * -direction).Normalized();
        }
        // With count 5 the four offsets are scaled by 1, 0.75, 0.5 and 0.25.
        float fade = fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
        Vector3 offset = Vector3::Scale(direction, strength) * fade;
        if (snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
        mOffsets.push_back(offset);
    }
    mOffsets.push_back(Vector3::Zero());
}

void ShakeTween::Begin() {
    if (Transform* t = mTransform.Get()) mStart = t->localPosition();
}

void ShakeTween::Apply(float eased, int) {
    Transform* t = mTransform.Get();
    if (!t) return;
    const float segments = static_cast<float>(mOffsets.size() - 1);
    float at = Mathf::Clamp01(eased) * segments;
    // At eased 1, at equals the segment count; the cap keeps i + 1 inside the list and the blend
    // lands on the last offset.
    size_t i = std::min(static_cast<size_t>(at), mOffsets.size() - 2);
    t->localPosition(mStart +
                     Vector3::LerpUnclamped(mOffsets[i], mOffsets[i + 1], at - static_cast<float>(i)));
}

}  // namespace engine
