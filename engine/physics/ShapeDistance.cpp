// Surface distances of the shapes the colliders build: closed forms for spheres, capsules and
// boxes (a sphere's core is a point, a capsule's a segment, a box's a smaller box, each rounded by
// the shape's margin), GJK on the cores for the other convex pairs, and triangle by triangle for
// meshes.
#include "engine/physics/detail/ShapeDistance.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace engine {
namespace {

// Means no distance was found. It is compared exactly, so it has to be passed on unchanged,
// without margins taken off.
constexpr btScalar kFar = BT_LARGE_FLOAT;
// Real core distances are never negative, so this cannot be mistaken for one. It tells that the
// cores intersect, not how deeply.
constexpr btScalar kOverlap = -1;

// The inner shape of a convex shape and the margin that rounds it.
struct Core {
    // Other has no closed form here and ends up in GJK.
    enum class Kind { Point, Segment, Box, Other } kind = Kind::Other;
    btVector3 p0, p1;  // point, or segment ends, in world space
    btVector3 half;    // box core half extents
    btScalar margin = 0;
};

Core CoreOf(const btConvexShape& shape, const btTransform& pose) {
    Core c;
    // For a sphere Bullet's margin is the whole radius, which is why a bare point is enough as its
    // core.
    c.margin = shape.getMargin();
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            c.kind = Core::Kind::Point;
            c.p0 = pose.getOrigin();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // The basis column is the capsule's axis in world space. The half height leaves out
            // the caps: radius 0.5 and half height 1 make a capsule 3 long with a core 2 long.
            btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            c.kind = Core::Kind::Segment;
            c.p0 = pose.getOrigin() - axis;
            c.p1 = pose.getOrigin() + axis;
            break;
        }
        case BOX_SHAPE_PROXYTYPE:
            c.kind = Core::Kind::Box;
            // The margin comes off in ConvexDistance, so extents that included it would count it
            // twice. Only the size is kept; PointBox gets the pose separately.
            c.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
            break;
        default:
            break;
    }
    return c;
}

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 ab = b - a;
    btScalar length2 = ab.length2();
    // Both ends practically coincide, and dividing by the length would blow up.
    if (length2 <= SIMD_EPSILON) return a;
    // The clamp keeps the foot of the perpendicular on the segment. From (0,0,0) to (2,0,0), the
    // point (3,1,0) gives 6 / 4 = 1.5, clamped to 1, so the far end is returned.
    return a + ab * btClamped((p - a).dot(ab) / length2, btScalar(0), btScalar(1));
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
btScalar SegmentSegment(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length();
    // The first segment is a point: s stays 0 and only the place on the second one is sought.
    if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            btScalar b = d1.dot(d2), denom = a * e - b * b;
            // Nearly parallel segments make denom vanish. Any s would then serve as a start, so 0
            // is taken and the steps below settle t and, if needed, s again.
            s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            // Best t for this s on the endless second line. If it falls off an end, t is pinned
            // there and s is worked out anew for that end. With (0,0,0)-(2,0,0) and
            // (1,1,0)-(1,3,0), s is 0.5 and t is -0.5; t becomes 0, s stays 0.5 and the distance
            // is 1.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length();
}

btScalar PointBox(const btVector3& p, const btTransform& box, const btVector3& half) {
    // In the box's own space the faces line up with the axes, and symmetry lets one corner stand
    // for all eight.
    btVector3 local = box.invXform(p);
    // How far the point sticks out on each axis. Half extents of 1 and a local point (3, -2, 0.5)
    // give (2, 1, 0), a distance of about 2.24. A point inside gives 0, not kOverlap.
    btVector3 outside(std::max(btFabs(local.x()) - half.x(), btScalar(0)),
                      std::max(btFabs(local.y()) - half.y(), btScalar(0)),
                      std::max(btFabs(local.z()) - half.z(), btScalar(0)));
    return outside.length();
}

// Distance of the cores, or kOverlap when they intersect.
btScalar CoreDistance(const btConvexShape& a, const btTransform& poseA, const Core& ca,
                      const btConvexShape& b, const btTransform& poseB, const Core& cb) {
    using K = Core::Kind;
    if (ca.kind == K::Point && cb.kind == K::Point) return (ca.p0 - cb.p0).length();
    if (ca.kind == K::Point && cb.kind == K::Segment)
        return (ca.p0 - ClosestOnSegment(ca.p0, cb.p0, cb.p1)).length();
    if (ca.kind == K::Segment && cb.kind == K::Point)
        return (cb.p0 - ClosestOnSegment(cb.p0, ca.p0, ca.p1)).length();
    if (ca.kind == K::Segment && cb.kind == K::Segment) return SegmentSegment(ca.p0, ca.p1, cb.p0, cb.p1);
    if (ca.kind == K::Point && cb.kind == K::Box) return PointBox(ca.p0, poseB, cb.half);
    if (ca.kind == K::Box && cb.kind == K::Point) return PointBox(cb.p0, poseA, ca.half);
    // What is left goes to GJK, including segment against box and box against box. Bullet's
    // Distance ignores margins, so its result means the same as the closed forms above. The vector
    // is only a first guess at the direction.
    btGjkEpaSolver2::sResults results;
    if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, btVector3(1, 0, 0), results)) return results.distance;
    // Distance fails both for intersecting cores and when the search breaks down; the latter
    // counts as no contact.
    return results.status == btGjkEpaSolver2::sResults::Penetrating ? kOverlap : kFar;
}

btScalar ConvexDistance(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                        const btTransform& poseB) {
    Core ca = CoreOf(a, poseA), cb = CoreOf(b, poseB);
    btScalar d = CoreDistance(a, poseA, ca, b, poseB, cb);
    // Both markers skip the margins. Otherwise two spheres of radius 0.5 with centres 1.2 apart
    // give 0.2, and 0.8 apart give -0.2.
    if (d == kFar) return kFar;
    if (d == kOverlap) return kOverlap;
    return d - ca.margin - cb.margin;
}

class NearestTriangle final : public btTriangleCallback {
public:
    // Keeps references to the shape and poses, so it must not outlive the MeshDistance call that
    // makes it.
    NearestTriangle(const btConvexShape& convex, const btTransform& convexPose, const btTransform& meshPose,
                    btScalar meshMargin)
        : mConvex(convex), mConvexPose(convexPose), mMeshPose(meshPose), mMeshMargin(meshMargin) {}

    void processTriangle(btVector3* triangle, int, int) override {
        // One overlapping triangle settles that the shapes touch, so the rest are skipped. A
        // negative result is therefore not necessarily the deepest.
        if (nearest < 0) return;
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        // A triangle shape starts with a default margin of its own; cleared here, so that only the
        // mesh's margin is taken off below.
        shape.setMargin(0);
        btScalar d = ConvexDistance(shape, mMeshPose, mConvex, mConvexPose);
        if (d != kFar) nearest = std::min(nearest, d - mMeshMargin);
    }

    btScalar nearest = kFar;

private:
    const btConvexShape& mConvex;
    const btTransform& mConvexPose;
    const btTransform& mMeshPose;
    btScalar mMeshMargin;
};

btScalar MeshDistance(const btConcaveShape& mesh, const btTransform& meshPose, const btConvexShape& convex,
                      const btTransform& convexPose, btScalar range) {
    btVector3 min, max;
    // The mesh is searched with a box in its own space, so the convex shape's pose is first
    // expressed relative to the mesh.
    convex.getAabb(meshPose.inverseTimes(convexPose), min, max);
    btVector3 reach(range, range, range);
    NearestTriangle nearest(convex, convexPose, meshPose, mesh.getMargin());
    // Triangles outside the grown box are not visited. With none visited the result stays kFar, so
    // it says nothing exact about distances beyond the range.
    mesh.processAllTriangles(&nearest, min - reach, max + reach);
    return nearest.nearest;
}

}  // namespace

// Distance is symmetric, so a mesh on either side goes through the same MeshDistance with the
// arguments swapped. The range matters only for meshes.
btScalar SurfaceDistance(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                         const btTransform& poseB, btScalar range) {
    if (a.isConvex() && b.isConvex())
        return ConvexDistance(static_cast<const btConvexShape&>(a), poseA,
                              static_cast<const btConvexShape&>(b), poseB);
    // Bullet counts its empty shape as concave although it has no triangles, hence the extra test.
    if (a.isConcave() && b.isConvex() && a.getShapeType() != EMPTY_SHAPE_PROXYTYPE)
        return MeshDistance(static_cast<const btConcaveShape&>(a), poseA,
                            static_cast<const btConvexShape&>(b), poseB, range);
    if (b.isConcave() && a.isConvex() && b.getShapeType() != EMPTY_SHAPE_PROXYTYPE)
        return MeshDistance(static_cast<const btConcaveShape&>(b), poseB,
                            static_cast<const btConvexShape&>(a), poseA, range);
    // Reached by two meshes, by compounds and by empty shapes. A compound's children have to be
    // passed in one at a time, as AddTriggerTouches does.
    return kFar;
}

}  // namespace engine
