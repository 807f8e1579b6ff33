/*
 * Stores mesh geometry and keeps its arrays consistent: uvs and triangle indices are checked
 * against the current vertices, so the vertices must be set first. The setters leave the bounds
 * alone; RecalculateBounds() has to be called after the vertices change.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Mesh::vertices(std::vector<Vector3> value) {
    mVertices = std::move(value);
    if (mUv.size() != mVertices.size()) mUv.clear();
    // Negative indices were refused by triangles(), so only the upper limit is tested. With 3
    // vertices left, a list holding index 3 is dropped whole.
    const int count = vertexCount();
    if (std::any_of(mTriangles.begin(), mTriangles.end(), [count](int i) { return i >= count; }))
        mTriangles.clear();
}

bool Mesh::uv(std::vector<Vector2> value) {
    if (value.size() != mVertices.size()) {
        Log::Error("Mesh: {0} uvs for {1} vertices in {2}", value.size(), mVertices.size(), mName);
        return false;
    }
    mUv = std::move(value);
    return true;
}

bool Mesh::triangles(std::vector<int> value) {
    const int count = vertexCount();
    if (value.size() % 3 != 0 ||
        std::any_of(value.begin(), value.end(), [count](int i) { return i < 0 || i >= count; })) {
        Log::Error("Mesh: bad triangle list for {0} ({1} indices, {2} vertices)", mName, value.size(), count);
        return false;
    }
    mTriangles = std::move(value);
    return true;
}

void Mesh::Clear() {
    mVertices.clear();
    mUv.clear();
    mTriangles.clear();
    mBounds = {};
}

void Mesh::RecalculateBounds() {
    if (mVertices.empty()) {
        mBounds = {};
        return;
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box.
    Vector3 lo = mVertices.front(), hi = mVertices.front();
    for (const Vector3& v : mVertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // Centre and half size: x from 2 to 6 gives centre 4 and extent 2.
    mBounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
