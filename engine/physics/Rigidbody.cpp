/*
 * Holds a body's settings and the input gathered for the next step, while the physics world does
 * the simulating. Forces and move targets only collect in members here. Velocities are stored in a
 * member and also written straight to the live body if there is one; reads prefer the live value.
 * The pose is not kept here at all but goes through the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Binds to the world that is current at construction. The pointer is kept so the destructor leaves
// that same world, which must still exist then, whichever is current by that time.
Rigidbody::Rigidbody() : mPhysics(&World::Current().Get<PhysicsWorld>()) {
    mPhysics->Register(*this);
}

Rigidbody::~Rigidbody() {
    mPhysics->Unregister(*this);
}

void Rigidbody::mass(float value) {
    mMass = value;
}

void Rigidbody::isKinematic(bool value) {
    mIsKinematic = value;
}

bool Rigidbody::freezeRotation() const {
    // True only with all three axes frozen: X and Y alone give 48 against the full mask of 112,
    // hence false.
    return (mConstraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::freezeRotation(bool value) {
    using namespace RigidbodyConstraints;
    // Position bits survive both ways, but unfreezing also clears axes that were frozen one by
    // one.
    constraints(value ? mConstraints | FreezeRotation : mConstraints & ~FreezeRotation);
}

Vector3 Rigidbody::velocity() const {
    Vector3 linear, angular;
    return mPhysics->ReadVelocity(*this, linear, angular) ? linear : mVelocity;
}

void Rigidbody::velocity(Vector3 value) {
    mVelocity = value;
    // WriteVelocity sets both parts at once, so the live spin is read and handed back; passing
    // mAngularVelocity could overwrite it with a stale value.
    mPhysics->WriteVelocity(*this, mVelocity, angularVelocity());
}

Vector3 Rigidbody::angularVelocity() const {
    Vector3 linear, angular;
    return mPhysics->ReadVelocity(*this, linear, angular) ? angular : mAngularVelocity;
}

void Rigidbody::angularVelocity(Vector3 value) {
    mAngularVelocity = value;
    mPhysics->WriteVelocity(*this, velocity(), mAngularVelocity);
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

// The physics world sees the moved transform at its next synchronisation and teleports the body.
void Rigidbody::position(Vector3 value) {
    transform().position(value);
}
void Rigidbody::rotation(Quaternion value) {
    transform().rotation(value);
}

void Rigidbody::MovePosition(Vector3 target) {
    // Targets do not add up as forces do: a second call before the step replaces the first.
    mHasMovePosition = true;
    mMovePosition = target;
}

void Rigidbody::MoveRotation(Quaternion target) {
    mHasMoveRotation = true;
    mMoveRotation = target.Normalized();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            mForce += force;
            break;
        case ForceMode::Acceleration:
            mAcceleration += force;
            break;
        case ForceMode::Impulse:
            // Divided by the mass at the time of the call, so changing the mass before the step no
            // longer matters. An impulse of 10 on mass 2 adds 5.
            mDeltaVelocity += force / mMass;
            break;
        case ForceMode::VelocityChange:
            mDeltaVelocity += force;
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    // Uses the rotation at the time of the call; turning the object afterwards does not redirect a
    // force already added.
    AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            mTorque += torque;
            break;
        case ForceMode::Acceleration:
            mAngularAccel += torque;
            break;
        // Without an inertia tensor of our own, an angular impulse counts like a change of spin
        // scaled by the mass; the game only turns bodies with continuous torque.
        case ForceMode::Impulse:
            mDeltaAngular += torque / mMass;
            break;
        case ForceMode::VelocityChange:
            mDeltaAngular += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(transform().rotation() * localTorque, mode);
}

// The comma operator runs the registration for its side effect during static initialisation and
// leaves 0 as the value. Fields are bound to the members themselves, not to the setters.
const int Rigidbody::kRegistration = (Reflect<Rigidbody>("Rigidbody")
                                          .Base<Component>()
                                          .Field("mass", &Rigidbody::mMass)
                                          .Field("drag", &Rigidbody::mDrag)
                                          .Field("angularDrag", &Rigidbody::mAngularDrag)
                                          .Field("useGravity", &Rigidbody::mUseGravity)
                                          .Field("isKinematic", &Rigidbody::mIsKinematic)
                                          .Field("constraints", &Rigidbody::mConstraints)
                                          .Field("velocity", &Rigidbody::mVelocity),
                                      0);

}  // namespace engine
