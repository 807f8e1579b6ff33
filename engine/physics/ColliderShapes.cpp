// The concrete collider shapes: their parameters, world bounds and registration.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxComponent(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}
// An axis other than 0 or 1 reads as Z, here and in Axis().
float AxisOf(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
Vector3 Axis(int axis) {
    return axis == 0 ? Vector3::Right() : (axis == 1 ? Vector3::Up() : Vector3::Forward());
}

// Bounds of an oriented box given its world centre, rotation and half size.
Bounds OrientedBounds(Vector3 center, Quaternion rotation, Vector3 half) {
    // Each half edge is rotated alone and its absolute parts are summed, which gives the farthest
    // reach of the corners on each world axis. A half size of (1, 1, 1) turned 45 degrees about Y
    // gives about (1.41, 1, 1.41).
    Vector3 x = Abs(rotation * Vector3(half.x, 0, 0));
    Vector3 y = Abs(rotation * Vector3(0, half.y, 0));
    Vector3 z = Abs(rotation * Vector3(0, 0, half.z));
    return {center, x + y + z};
}

Vector3 WorldCenterOf(const Collider& c) {
    const Transform& t = c.transform();
    // The offset is scaled before it is rotated, because both the offset and the scale are in
    // local axes.
    return t.position() + t.rotation() * Vector3::Scale(c.center(), t.lossyScale());
}

}  // namespace

void BoxCollider::size(Vector3 value) {
    mSize = value;
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    // Abs keeps the half size positive when a scale or size component is negative.
    return OrientedBounds(WorldCenterOf(*this), t.rotation(),
                          Abs(Vector3::Scale(mSize, t.lossyScale())) * 0.5f);
}

void SphereCollider::radius(float value) {
    mRadius = std::max(value, 0.0f);
}

Vector3 SphereCollider::WorldCenter() const {
    return WorldCenterOf(*this);
}
float SphereCollider::WorldRadius() const {
    // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at scale
    // (1, -3, 2) gives 1.5.
    return mRadius * MaxComponent(Abs(transform().lossyScale()));
}

Bounds SphereCollider::bounds() const {
    float r = WorldRadius();
    return {WorldCenter(), Vector3(r, r, r)};
}

void CapsuleCollider::radius(float value) {
    mRadius = std::max(value, 0.0f);
}

void CapsuleCollider::height(float value) {
    mHeight = std::max(value, 0.0f);
}

void CapsuleCollider::direction(int axis) {
    if (axis < 0 || axis > 2) {
        // A refused axis leaves the previous direction in place.
        Log::Error("CapsuleCollider: direction {0} is not an axis (0, 1 or 2)", axis);
        return;
    }
    mDirection = axis;
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    Vector3 scale = Abs(transform().lossyScale());
    float along = AxisOf(scale, mDirection);
    // The modulo picks the two axes other than the capsule's own: direction 1 gives 2 and 0. The
    // larger scale of the two sets the radius.
    float across = std::max(AxisOf(scale, (mDirection + 1) % 3), AxisOf(scale, (mDirection + 2) % 3));
    worldRadius = mRadius * across;
    // Height includes the caps, so the radius comes off half of it: height 2 and radius 0.5 at
    // scale 1 leave 0.5 on each side of the centre. Height 0.5 would give -0.25; the clamp makes
    // it 0, so both ends meet and the shape is a sphere.
    float half = std::max(mHeight * along * 0.5f - worldRadius, 0.0f);
    Vector3 axis = transform().rotation() * Axis(mDirection);
    Vector3 c = WorldCenterOf(*this);
    a = c - axis * half;
    b = c + axis * half;
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Vector3 pad(r, r, r);
    // Min and Max are needed because rotation can put either end lower on a given axis.
    return Bounds::FromMinMax(Vector3::Min(a, b) - pad, Vector3::Max(a, b) + pad);
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
    // All checks come before the first assignment, so a refused mesh leaves the old one and its
    // revision untouched.
    if (indices.size() % 3 != 0) {
        Log::Error("MeshCollider: {0} indices do not make whole triangles", indices.size());
        return false;
    }
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::Error("MeshCollider: index {0} is outside the {1} vertices", i, vertices.size());
            return false;
        }
    }
    mVertices = std::move(vertices);
    mIndices = std::move(indices);
    // ShapeParameters() returns the same zeros for every mesh, so only the revision shows that the
    // mesh changed.
    Touch();
    return true;
}

Bounds MeshCollider::bounds() const {
    // Without vertices the box has no size and sits at the collider's centre; front() below needs
    // at least one vertex.
    if (mVertices.empty()) return {WorldCenterOf(*this), Vector3::Zero()};
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    auto world = [&](Vector3 v) { return t.position() + t.rotation() * Vector3::Scale(v + center(), scale); };
    // Starting from the first vertex keeps the world origin out of the box.
    Bounds b{world(mVertices.front()), Vector3::Zero()};
    for (Vector3 v : mVertices) b.Encapsulate(world(v));
    return b;
}

const int BoxCollider::kRegistration =
    (Reflect<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::mSize), 0);
const int SphereCollider::kRegistration =
    (Reflect<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::mRadius), 0);
const int CapsuleCollider::kRegistration = (Reflect<CapsuleCollider>("CapsuleCollider")
                                                .Base<Collider>()
                                                .Field("radius", &CapsuleCollider::mRadius)
                                                .Field("height", &CapsuleCollider::mHeight)
                                                .Field("direction", &CapsuleCollider::mDirection),
                                            0);
namespace {
// No fields are registered here: the vertices and indices are set only through SetMesh.
const auto kMeshType = Reflect<MeshCollider>("MeshCollider").Base<Collider>();
}  // namespace

}  // namespace engine
