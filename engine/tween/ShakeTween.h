#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

class Random;

// Shakes a transform's local position through random offsets and back to where it started. The
// offsets are drawn when the shake is made, from the world's random source, so a seeded world
// shakes the same way every run. vibrato is offsets per second; randomness (degrees, 0..180) is how
// far each offset's direction may stray from the reverse of the last; fadeOut shrinks the offsets
// toward the end; snapping rounds them to whole units.
class ShakeTween : public Tween {
public:
    ShakeTween(Transform& target, float duration, Vector3 strength, int vibrato, float randomness,
               bool snapping, bool fadeOut, Random& random);
    const std::vector<Vector3>& offsets() const { return mOffsets; }

protected:
    void Begin() override;
    void Apply(float eased, int loop) override;

private:
    Ref<Transform> mTransform;
    std::vector<Vector3> mOffsets;  // starts and ends at zero
    Vector3 mStart;
};

}  // namespace engine
