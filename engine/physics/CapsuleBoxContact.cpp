// Capsule against box: the nearest points of the capsule's core segment and the box's core, found
// exactly (the squared distance is a convex quadratic between the points where the segment crosses
// a face plane), give the contact; the segment's ends add the second point of a capsule lying on
// a face. The persistent manifold keeps and refreshes the points as Bullet's own algorithms do.
#include "engine/physics/detail/CapsuleBoxContact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <array>

namespace engine {
namespace {

// Below this the cores touch: the contact normal is undefined and GJK/EPA takes over.
constexpr btScalar kCoreTouch2 = btScalar(1e-8);

// Evaluates the segment at t, in box space. Clamping each axis to the half extents gives the
// closest box point; a point inside the box clamps to itself and has distance 0.
SegmentBoxNearest At(const btVector3& a, const btVector3& d, const btVector3& h, btScalar t) {
    SegmentBoxNearest n;
    n.t = t;
    n.onSegment = a + d * t;
    n.onBox.setValue(btClamped(n.onSegment.x(), -h.x(), h.x()), btClamped(n.onSegment.y(), -h.y(), h.y()),
                     btClamped(n.onSegment.z(), -h.z(), h.z()));
    n.distance2 = (n.onSegment - n.onBox).length2();
    return n;
}

// Keeps one manifold for its whole life and creates the fallback only while the cores touch.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* box,
                        btCollisionAlgorithmCreateFunc* fallback, bool boxFirst)
        : btActivatingCollisionAlgorithm(ci, capsule, box), mFallbackFunc(fallback), mBoxFirst(boxFirst) {
        // The capsule is body 0 of the manifold even when the box comes first in the pair.
        mManifold = m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
    }

    ~CapsuleBoxAlgorithm() override {
        // The fallback was given this manifold, so it goes before the manifold is released.
        DropFallback();
        m_dispatcher->releaseManifold(mManifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        // Bodies arrive here in the pair's order, unlike in the constructor, so the swap is worked
        // out again.
        const btCollisionObjectWrapper* capsuleWrap = mBoxFirst ? body1 : body0;
        const btCollisionObjectWrapper* boxWrap = mBoxFirst ? body0 : body1;
        const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform& capsulePose = capsuleWrap->getWorldTransform();

        // Half height leaves out the round caps, so a and b end the core segment. In box space the
        // box is axis-aligned around the origin.
        btVector3 axis = capsulePose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        btVector3 a = boxPose.invXform(capsulePose.getOrigin() - axis);
        btVector3 b = boxPose.invXform(capsulePose.getOrigin() + axis);
        const btVector3& h = box.getHalfExtentsWithoutMargin();
        SegmentBoxNearest nearest = NearestSegmentBox(a, b, h);
        // The limit is a square: 1e-8 means the cores are 0.0001 apart.
        if (nearest.distance2 < kCoreTouch2) {
            // It writes into our manifold, in its order: capsule first.
            if (!mFallback) {
                btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
                ci.m_manifold = mManifold;
                mFallback = mFallbackFunc->CreateCollisionAlgorithm(ci, capsuleWrap, boxWrap);
            }
            mFallback->processCollision(capsuleWrap, boxWrap, info, result);
            // The refresh works on the manifold held by the result, so it is set again after the
            // fallback ran.
            result->setPersistentManifold(mManifold);
            if (mManifold->getNumContacts()) result->refreshContactPoints();
            return;
        }
        DropFallback();

        result->setPersistentManifold(mManifold);
        // The skins around both cores. With radius 0.5 and margin 0.04, cores 0.5 apart give depth
        // -0.04, an overlap.
        const btScalar reach = capsule.getRadius() + box.getMargin();
        const btScalar breaking = mManifold->getContactBreakingThreshold();
        auto add = [&](const SegmentBoxNearest& n) {
            btScalar distance = btSqrt(n.distance2);
            btScalar depth = distance - reach;
            // Positive depth is a gap; gaps up to the breaking threshold still make a point.
            if (depth > breaking) return;
            // Both uses of add come after a kCoreTouch2 check, so distance is not zero.
            btVector3 normal = (n.onSegment - n.onBox) / distance;
            // The manifold holds the capsule first: points on the box, normals from it to the capsule.
            result->addContactPoint(boxPose.getBasis() * normal,
                                    boxPose * (n.onBox + normal * box.getMargin()), depth);
        };
        add(nearest);
        const btScalar apart = capsule.getRadius() * btScalar(0.5);
        const btScalar length = (b - a).length();
        for (btScalar t : {btScalar(0), btScalar(1)}) {
            // An end too close to the nearest point would nearly repeat it. With radius 0.5,
            // length 2 and nearest t 0.1, the end at 0 is 0.2 away and skipped (limit 0.25), while
            // the end at 1 is 1.8 away and tried.
            if (btFabs(t - nearest.t) * length <= apart) continue;
            SegmentBoxNearest end = At(a, b - a, h, t);
            if (end.distance2 >= kCoreTouch2) add(end);
        }
        if (mManifold->getNumContacts()) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // The full step fraction: no earlier impact is reported.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(mManifold); }

private:
    void DropFallback() {
        if (!mFallback) return;
        // The memory belongs to the dispatcher, so the destructor is called by hand and the block
        // handed back, not deleted. Clearing the pointer makes repeated calls harmless.
        mFallback->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(mFallback);
        mFallback = nullptr;
    }

    btPersistentManifold* mManifold = nullptr;
    btCollisionAlgorithm* mFallback = nullptr;
    btCollisionAlgorithmCreateFunc* mFallbackFunc;
    bool mBoxFirst;
};

class CapsuleBoxCreateFunc final : public btCollisionAlgorithmCreateFunc {
public:
    CapsuleBoxCreateFunc(btCollisionAlgorithmCreateFunc* fallback, bool boxFirst)
        : mFallback(fallback), mBoxFirst(boxFirst) {}

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
        // Both branches pass the capsule first; the flag records whether the pair was swapped.
        return mBoxFirst ? new (memory) CapsuleBoxAlgorithm(ci, body1, body0, mFallback, true)
                         : new (memory) CapsuleBoxAlgorithm(ci, body0, body1, mFallback, false);
    }

private:
    // Not owned: it must outlive this object and the algorithms made from it, which call it later.
    btCollisionAlgorithmCreateFunc* mFallback;
    bool mBoxFirst;
};

}  // namespace

// Takes the minimum of each piece between cuts and keeps the smallest. A zero-length segment has
// no cuts and yields t 0.
SegmentBoxNearest NearestSegmentBox(const btVector3& a, const btVector3& b, const btVector3& h) {
    const btVector3 d = b - a;
    // Where the segment crosses a face plane the set of clamped axes changes; between two such
    // points the squared distance is one quadratic in t.
    std::array<btScalar, 8> cuts{0};
    int count = 1;
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this pair of planes: no useful crossing, and the division would blow
        // up.
        if (btFabs(d[i]) <= SIMD_EPSILON) continue;
        for (btScalar side : {-h[i], h[i]}) {
            btScalar t = (side - a[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            int at = count++;  // kept sorted as they come: at most six
            for (; at > 0 && cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
            cuts[at] = t;
        }
    }
    // Start, up to six crossings and end fill the eight slots.
    cuts[count++] = 1;
    SegmentBoxNearest best = At(a, d, h, 0);
    for (int k = 0; k + 1 < count; ++k) {
        btScalar from = cuts[k], to = cuts[k + 1];
        // Equal cuts, as when the segment passes through an edge, leave an empty piece.
        if (to <= from) continue;
        // No plane is crossed inside a piece, so its middle shows which axes are clamped
        // throughout.
        btVector3 middle = a + d * ((from + to) * btScalar(0.5));
        btScalar quadratic = 0, linear = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar bound = middle[i] > h[i] ? h[i] : middle[i] < -h[i] ? -h[i] : middle[i];
            if (bound == middle[i]) continue;
            // Only clamped axes add distance. For h (1,1,1), a (3,0,0), b (1,2,0), the piece 0.5
            // to 1 clamps x and y: quadratic 8, linear -6, so t is 0.75 and the squared distance
            // 0.5.
            quadratic += d[i] * d[i];
            linear += d[i] * (a[i] - bound);
        }
        // With no slope the distance is constant over the piece, so its start serves.
        btScalar t = quadratic > SIMD_EPSILON ? btClamped(-linear / quadratic, from, to) : from;
        SegmentBoxNearest candidate = At(a, d, h, t);
        // Ties keep the earlier t. A capsule lying over a face therefore gives t 0, and
        // processCollision adds the end at 1.
        if (candidate.distance2 < best.distance2) best = candidate;
    }
    return best;
}

// The caller owns the result but keeps ownership of fallback.
std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeCapsuleBoxCreateFunc(
    btCollisionAlgorithmCreateFunc* fallback, bool boxFirst) {
    return std::make_unique<CapsuleBoxCreateFunc>(fallback, boxFirst);
}

}  // namespace engine
