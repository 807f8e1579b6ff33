#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Geometry built at run time (aim indicators, hit-volume outlines): vertices, triangles as index
// triples, one uv per vertex.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : mName(std::move(name)) {}

    const std::string& name() const { return mName; }
    void name(std::string value) { mName = std::move(value); }

    const std::vector<Vector3>& vertices() const { return mVertices; }
    // Replacing the vertices drops uvs and triangles that no longer fit them.
    void vertices(std::vector<Vector3> value);
    const std::vector<Vector2>& uv() const { return mUv; }
    // False (and nothing changes) unless there is one uv per vertex.
    bool uv(std::vector<Vector2> value);
    const std::vector<int>& triangles() const { return mTriangles; }
    // False (and nothing changes) when the count is not a multiple of 3 or an index is out of range.
    bool triangles(std::vector<int> value);

    void Clear();
    void RecalculateBounds();
    const Bounds& bounds() const { return mBounds; }
    int vertexCount() const { return static_cast<int>(mVertices.size()); }

private:
    std::string mName;
    std::vector<Vector3> mVertices;
    std::vector<Vector2> mUv;
    std::vector<int> mTriangles;
    Bounds mBounds;
};

}  // namespace engine
