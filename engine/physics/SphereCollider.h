#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    float radius() const { return mRadius; }
    void radius(float value);

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    Bounds bounds() const override;
    std::array<float, 4> ShapeParameters() const override { return {mRadius, 0, 0, 0}; }
    // World-space centre and radius, as the physics world builds them.
    Vector3 WorldCenter() const;
    float WorldRadius() const;

private:
    static const int kRegistration;
    float mRadius = 0.5f;
};

}  // namespace engine
