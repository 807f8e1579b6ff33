#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Static scenery from a triangle mesh (local vertices, three indices per triangle). A mesh collider
// never moves with a non-kinematic body: under one it stays static scenery at its own transform.
class MeshCollider final : public Collider {
public:
    // Indices out of range and a count that is not a multiple of three are refused with a log line.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return mVertices; }
    const std::vector<std::uint32_t>& indices() const { return mIndices; }

    ColliderShape shape() const override { return ColliderShape::Mesh; }
    Bounds bounds() const override;
    std::array<float, 4> ShapeParameters() const override { return {0, 0, 0, 0}; }

private:
    std::vector<Vector3> mVertices;
    std::vector<std::uint32_t> mIndices;
};

}  // namespace engine
