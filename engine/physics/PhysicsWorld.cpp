/*
 * Runs each fixed step as a chain of calls on the Bullet side, Impl, and keeps the world's own
 * settings, the layer matrix and gravity. Colliders and bodies enter through Register, which makes
 * a record owned by Impl and indexed by the component's address. The velocity accessors look that
 * record up and touch Bullet only while the body is really in its world. Since records point back
 * at their components, each must leave through Unregister before its component is gone.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Two touching materials use the average of their bounciness and of their friction. Bullet keeps
// the combination rule in process-wide hooks; these are pure functions and every world wants the
// same rule, so installing them again from each world changes nothing.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    std::fill(std::begin(mMatrix), std::end(mMatrix), 0xFFFFFFFFu);
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    mImpl = std::make_unique<Impl>(*this);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float fixedDt) {
    // Passing true applies the bodies' pending input, so it must come before Step integrates it.
    // Contact callbacks go last and so find the transforms already written back.
    mImpl->Sync(true, fixedDt);
    mImpl->Step(fixedDt);
    mImpl->WriteBack(fixedDt);
    mImpl->UpdateContacts();
    mImpl->DeliverContacts();
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Masking folds any layer into 0..31, so 33 means layer 1 and the shifts stay in range. Both
    // rows change together to keep the matrix symmetric: ignoring 3 and 8 clears bit 8 of row 3
    // and bit 3 of row 8.
    int a = layerA & 31, b = layerB & 31;
    if (ignore) {
        mMatrix[a] &= ~(1u << b);
        mMatrix[b] &= ~(1u << a);
    } else {
        mMatrix[a] |= 1u << b;
        mMatrix[b] |= 1u << a;
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return (mMatrix[layerA & 31] >> (layerB & 31)) & 1u;
}

void PhysicsWorld::gravity(Vector3 value) {
    mGravity = value;
}

void PhysicsWorld::Register(Collider& collider) {
    // The record lives on the heap because the index and its own tag hold its address, which must
    // survive growth of the vector.
    auto record = std::make_unique<ColliderRecord>(collider);
    mImpl->colliderIndex[&collider] = record.get();
    mImpl->colliders.push_back(std::move(record));
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderRecord* record = mImpl->Find(collider);
    if (!record) return;
    // Leave needs the record alive, and the last line destroys it, so that order is fixed.
    mImpl->Leave(*record);
    mImpl->colliderIndex.erase(&collider);
    std::erase_if(mImpl->colliders, [record](const auto& r) { return r.get() == record; });
}

void PhysicsWorld::Register(Rigidbody& body) {
    auto record = std::make_unique<BodyRecord>(body);
    // Colliders cache their attached body's record against this revision; without the bump they
    // could keep using an outdated one, here or after Unregister.
    ++mImpl->bodiesRevision;
    mImpl->bodyIndex[&body] = record.get();
    mImpl->bodies.push_back(std::move(record));
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    BodyRecord* record = mImpl->Find(body);
    if (!record) return;
    ++mImpl->bodiesRevision;
    mImpl->Leave(*record);
    mImpl->bodyIndex.erase(&body);
    std::erase_if(mImpl->bodies, [record](const auto& r) { return r.get() == record; });
}

bool PhysicsWorld::IsSimulated(const Collider& collider) const {
    const ColliderRecord* record = mImpl->Find(collider);
    return record && record->simulated;
}

bool PhysicsWorld::ReadVelocity(const Rigidbody& body, Vector3& linear, Vector3& angular) const {
    const BodyRecord* record = mImpl->Find(body);
    // Bullet gives a body a broadphase handle only while it is in the world. On false the outputs
    // stay untouched and Rigidbody falls back on its stored velocity.
    if (!record || !record->body || record->Kinematic() || !record->body->getBroadphaseHandle()) return false;
    linear = FromBt(record->body->getLinearVelocity());
    angular = FromBt(record->body->getAngularVelocity());
    return true;
}

void PhysicsWorld::WriteVelocity(Rigidbody& body, Vector3 linear, Vector3 angular) {
    BodyRecord* record = mImpl->Find(body);
    if (!record || !record->body || record->Kinematic() || !record->body->getBroadphaseHandle()) return;
    record->body->setLinearVelocity(ToBt(linear));
    record->body->setAngularVelocity(ToBt(angular));
}

}  // namespace engine
