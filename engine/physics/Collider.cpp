/*
 * Enters each collider in the physics world for its whole lifetime and holds the settings the
 * shapes share. The setters only store a value, limited where needed, and leave the physics world
 * uncalled.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The world pointer is kept so that the destructor unregisters from the same PhysicsWorld,
// whatever World::Current() returns by then.
Collider::Collider() : mPhysics(&World::Current().Get<PhysicsWorld>()) {
    // The derived shape is not constructed yet, so Register must not call shape(), bounds() or
    // ShapeParameters() on it.
    mPhysics->Register(*this);
}

Collider::~Collider() {
    mPhysics->Unregister(*this);
}

void Collider::enabled(bool value) {
    mEnabled = value;
}

void Collider::isTrigger(bool value) {
    mIsTrigger = value;
}
void Collider::center(Vector3 value) {
    mCenter = value;
}
void Collider::bounciness(float value) {
    mBounciness = std::clamp(value, 0.0f, 1.0f);
}
void Collider::friction(float value) {
    mFriction = std::max(value, 0.0f);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

const int Collider::kRegistration = (Reflect<Collider>("Collider")
                                         .Base<Component>()
                                         .Field("enabled", &Collider::mEnabled)
                                         .Field("isTrigger", &Collider::mIsTrigger)
                                         .Field("center", &Collider::mCenter)
                                         .Field("bounciness", &Collider::mBounciness)
                                         .Field("friction", &Collider::mFriction),
                                     0);

}  // namespace engine
