#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along local axis `direction` (0 X, 1 Y, 2 Z); `height` includes both
// caps, so a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return mRadius; }
    void radius(float value);
    float height() const { return mHeight; }
    void height(float value);
    int direction() const { return mDirection; }
    void direction(int axis);

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    Bounds bounds() const override;
    std::array<float, 4> ShapeParameters() const override { return {mRadius, mHeight, float(mDirection), 0}; }
    // World-space segment between the two cap centres and the scaled radius.
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;

private:
    static const int kRegistration;
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int mDirection = 1;
};

}  // namespace engine
