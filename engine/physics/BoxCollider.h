#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (local units, scaled by the object's scale) around `center`.
class BoxCollider final : public Collider {
public:
    Vector3 size() const { return mSize; }
    void size(Vector3 value);

    ColliderShape shape() const override { return ColliderShape::Box; }
    Bounds bounds() const override;
    std::array<float, 4> ShapeParameters() const override { return {mSize.x, mSize.y, mSize.z, 0}; }

private:
    static const int kRegistration;
    Vector3 mSize = Vector3::One();
};

}  // namespace engine
