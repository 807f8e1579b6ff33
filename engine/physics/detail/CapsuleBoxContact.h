#pragma once
// Internal to engine/physics: contact points of a capsule against a box in closed form, the pair
// every walking unit makes with the ground and the walls, in place of Bullet's GJK.
#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine {

// Builds the pair's algorithm; `fallback` (the configuration's own convex pair algorithm) takes
// over while the capsule's core segment is inside the box, where no closest point separates them.
std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeCapsuleBoxCreateFunc(
    btCollisionAlgorithmCreateFunc* fallback, bool boxFirst);

// Nearest points of a segment (a to b) and a solid box centred at the origin with half extents h,
// all in the box's space: the segment parameter, both points and their squared distance.
struct SegmentBoxNearest {
    btScalar t = 0;
    btVector3 onSegment, onBox;
    btScalar distance2 = 0;
};
SegmentBoxNearest NearestSegmentBox(const btVector3& a, const btVector3& b, const btVector3& h);

}  // namespace engine
