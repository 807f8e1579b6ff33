// Ray casts and sphere overlaps, and the Physics facade over the current world's PhysicsWorld.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Bullet rays need an end point; "infinite" rays stop far beyond any arena.
constexpr float kLongestRay = 1e5f;
// Shapes touching the sphere's surface count as overlapping.
constexpr float kOverlapSlop = 1e-4f;

// Bullet keeps the collision object in m_clientObject. One without a tag has no collider to
// report, so both callbacks turn it away before any shape test, and RayCallback can then use the
// tag without a null check.
bool Known(btBroadphaseProxy* proxy) {
    return TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
}

// Keeps the nearest accepted hit. One instance serves both the pass over Bullet's world and the
// pass over the triggers, so the two compete on the same m_closestHitFraction.
class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const PhysicsWorld::Impl& impl, LayerMask mask, QueryTriggerInteraction triggers)
        : mImpl(impl), mMask(mask), mTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Known(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const BodyTag* tag = TagOf(r.m_collisionObject);
        // For a compound, Bullet names the child shape in the triangle index.
        int child = tag->AsBody() && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = mImpl.Resolve(r.m_collisionObject, child);
        // A refused collider leaves the fraction as it was, so the ray goes on through it to
        // whatever lies behind. The comparison is strict: of two hits at the same fraction the
        // first stays, and a hit at the starting value of 1, the very end of the ray, does not
        // count.
        if (!c || !mImpl.Queryable(*c, mMask, mTriggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // Lowering the fraction lets Bullet and RayTestTriggers skip candidates that start farther
        // away.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    Collider* hit = nullptr;
    btVector3 normal;

private:
    const PhysicsWorld::Impl& mImpl;
    LayerMask mMask;
    QueryTriggerInteraction mTriggers;
};

// Gathers the colliders that touch the probe. A pair may report several contact points, and a
// compound one or more per child, so a set keeps each collider once.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const PhysicsWorld::Impl& impl, const btCollisionObject& probe, LayerMask mask,
                    QueryTriggerInteraction triggers)
        : mImpl(impl), mProbe(probe), mMask(mask), mTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Known(proxy); }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap and a negative one is penetration: a gap of 0.00005 still
        // counts, one of 0.001 does not.
        if (p.getDistance() > kOverlapSlop) return 0;
        // Bullet may hand over the pair in either order, so the other object and its child index
        // must be taken from the same side, the one that is not the probe.
        bool probeFirst = w0->getCollisionObject() == &mProbe;
        Collider* c =
            mImpl.Resolve((probeFirst ? w1 : w0)->getCollisionObject(), probeFirst ? index1 : index0);
        if (c && mImpl.Queryable(*c, mMask, mTriggers)) found.insert(c);
        return 0;
    }

    std::set<Collider*> found;

private:
    const PhysicsWorld::Impl& mImpl;
    const btCollisionObject& mProbe;
    LayerMask mMask;
    QueryTriggerInteraction mTriggers;
};

// Triggers are outside Bullet's world: the ray meets their bounds here, then their shapes as
// Bullet's own ray test would.
void RayTestTriggers(const std::vector<ColliderRecord*>& triggers, const btVector3& from, const btVector3& to,
                     LayerMask mask, RayCallback& callback) {
    const btVector3 ray = to - from;
    // btRayAabb2 works with reciprocals. The ray is left unnormalised, so its results are
    // fractions of the whole ray and compare directly with m_closestHitFraction: along (10, 0, 0)
    // the reciprocal is 0.1, and a box starting 4 units away is entered at 0.4. An axis without
    // movement gets a huge value instead of a division by zero.
    const btVector3 inverse(ray.x() == 0 ? BT_LARGE_FLOAT : 1 / ray.x(),
                            ray.y() == 0 ? BT_LARGE_FLOAT : 1 / ray.y(),
                            ray.z() == 0 ? BT_LARGE_FLOAT : 1 / ray.z());
    // Picks the bound that is met first on each axis: a ray running towards negative x enters
    // through boundsMax.x.
    const unsigned sign[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    for (ColliderRecord* t : triggers) {
        if (!mask.Contains(t->Object().layer())) continue;
        const btVector3 bounds[2] = {t->boundsMin, t->boundsMax};
        btScalar enter;
        if (!btRayAabb2(from, inverse, sign, bounds, enter, 0, callback.m_closestHitFraction)) continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, t->object.get(), t->object->getCollisionShape(),
                                        t->object->getWorldTransform(), callback);
    }
}

}  // namespace

// The filter shared by rays and overlaps. A collider that is unknown or not simulated is refused,
// and whether it is a trigger comes from the record, that is, from the state it was built with.
bool PhysicsWorld::Impl::Queryable(const Collider& c, LayerMask mask,
                                   QueryTriggerInteraction triggers) const {
    const ColliderRecord* record = Find(c);
    if (!record || !record->simulated || !mask.Contains(c.gameObject().layer())) return false;
    return triggers == QueryTriggerInteraction::Collide || !record->IsTrigger();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is refused too. On each false return the
    // caller's hit stays untouched.
    if (dir == Vector3::Zero() || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, kLongestRay);
    // Brings moved transforms and changed colliders into Bullet first. Passing false leaves
    // pending forces and moves for the next step.
    mImpl->Sync(false, 0);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback callback(*mImpl, mask, triggers);
    mImpl->world->rayTest(from, to, callback);
    if (triggers != QueryTriggerInteraction::Ignore)
        RayTestTriggers(mImpl->triggers, from, to, mask, callback);
    if (!callback.hit) return false;
    hit.collider = callback.hit;
    // The fraction refers to the clamped length, not to maxDistance: 0.25 of a 40 unit ray is 10
    // units.
    hit.distance = float(callback.m_closestHitFraction) * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(callback.normal.normalized());
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    // Refuses negative and NaN radii. Zero is allowed and becomes a tiny sphere below, which makes
    // it a point test.
    if (!(radius >= 0)) return {};
    mImpl->Sync(false, 0);
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives on the stack and is not added to the world; contactTest takes its pose and
    // shape directly.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(*mImpl, probe, mask, triggers);
    mImpl->world->contactTest(&probe, callback);
    if (triggers != QueryTriggerInteraction::Ignore) {
        // Triggers are outside Bullet's world: their bounds first, then the same test as Bullet's.
        btVector3 min, max;
        sphere.getAabb(probe.getWorldTransform(), min, max);
        for (ColliderRecord* t : mImpl->triggers)
            if (mask.Contains(t->Object().layer()) &&
                TestAabbAgainstAabb2(min, max, t->boundsMin, t->boundsMax))
                mImpl->world->contactPairTest(&probe, t->object.get(), callback);
    }
    std::vector<Collider*> out(callback.found.begin(), callback.found.end());
    // The set is ordered by address, which can differ from run to run; instance ids give callers a
    // repeatable order.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

namespace Physics {

namespace {
// Looked up on each call, so the facade follows a change of the current world.
PhysicsWorld& Current() {
    return World::Current().Get<PhysicsWorld>();
}
}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Current().Raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                     QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(center, radius, mask, triggers);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Current().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) {
    return !Current().LayersCollide(layerA, layerB);
}
Vector3 gravity() {
    return Current().gravity();
}
void gravity(Vector3 value) {
    Current().gravity(value);
}

}  // namespace Physics
}  // namespace engine
