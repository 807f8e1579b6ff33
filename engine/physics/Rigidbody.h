#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous force: acceleration force / mass over the step (respects mass)
    Acceleration,    // continuous acceleration, whatever the mass
    Impulse,         // instant change of momentum: velocity += force / mass
    VelocityChange,  // instant change of velocity, whatever the mass
};

// Bits of Rigidbody::constraints. Frozen rotation keeps units upright.
namespace RigidbodyConstraints {
inline constexpr unsigned None = 0;
inline constexpr unsigned FreezePositionX = 1u << 1;
inline constexpr unsigned FreezePositionY = 1u << 2;
inline constexpr unsigned FreezePositionZ = 1u << 3;
inline constexpr unsigned FreezeRotationX = 1u << 4;
inline constexpr unsigned FreezeRotationY = 1u << 5;
inline constexpr unsigned FreezeRotationZ = 1u << 6;
inline constexpr unsigned FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr unsigned FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr unsigned FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// A simulated body made of the solid colliders on its object and below it. Dynamic bodies move
// by gravity, forces and contacts, and write their pose to the transform after each physics step;
// kinematic bodies follow their transform (or MovePosition / MoveRotation) and push dynamic ones.
// Moving the transform of a dynamic body teleports it. Forces and velocity changes take effect in
// the next physics step.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mMass; }
    void mass(float value);
    // Linear and angular drag: each step the velocity loses drag * dt of itself.
    float drag() const { return mDrag; }
    void drag(float value) { mDrag = value < 0 ? 0 : value; }
    float angularDrag() const { return mAngularDrag; }
    void angularDrag(float value) { mAngularDrag = value < 0 ? 0 : value; }
    bool useGravity() const { return mUseGravity; }
    void useGravity(bool value) { mUseGravity = value; }
    bool isKinematic() const { return mIsKinematic; }
    void isKinematic(bool value);
    unsigned constraints() const { return mConstraints; }
    void constraints(unsigned value) { mConstraints = value & RigidbodyConstraints::FreezeAll; }
    bool freezeRotation() const;
    void freezeRotation(bool value);

    Vector3 velocity() const;
    void velocity(Vector3 value);
    // Radians per second around each world axis.
    Vector3 angularVelocity() const;
    void angularVelocity(Vector3 value);

    // The body's pose; setting it moves body and transform at once.
    Vector3 position() const;
    void position(Vector3 value);
    Quaternion rotation() const;
    void rotation(Quaternion value);
    // Moves the body to the pose during the next physics step (a kinematic body sweeps there and
    // pushes what it meets).
    void MovePosition(Vector3 target);
    void MoveRotation(Quaternion target);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;
    static const int kRegistration;
    PhysicsWorld* mPhysics;
    float mMass = 1;
    float mDrag = 0;
    float mAngularDrag = 0.05f;
    bool mUseGravity = true;
    bool mIsKinematic = false;
    unsigned mConstraints = RigidbodyConstraints::None;
    // Pending input of the next step, applied and cleared by the physics world.
    Vector3 mForce, mTorque;                // world space, per unit of mass-respecting force
    Vector3 mAcceleration, mAngularAccel;   // world space, mass ignored
    Vector3 mDeltaVelocity, mDeltaAngular;  // instant changes
    bool mHasMovePosition = false, mHasMoveRotation = false;
    Vector3 mMovePosition;
    Quaternion mMoveRotation;
    // Velocity while the body is not simulated (before its first step, or kinematic).
    Vector3 mVelocity, mAngularVelocity;
};

}  // namespace engine
