#pragma once
// Internal to engine/physics: how far apart two collision shapes are, for pairs that need only to
// know whether they touch (triggers). No contact points, no penetration depth.
#include <btBulletCollisionCommon.h>

namespace engine {

// Distance between the surfaces of two shapes at their world poses, margins included as Bullet's
// contact generation counts them: negative when they overlap (then only the sign means anything),
// and a large positive value for pairs that are farther apart than `range` or cannot touch at all
// (two meshes, empty shapes).
btScalar SurfaceDistance(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                         const btTransform& poseB, btScalar range);

}  // namespace engine
