#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// Base of the collider components. A collider takes part in the physics world while it is enabled
// and its object is active; it joins at the next physics step, so its first contacts are reported
// after that step. Leaving (disabled, object deactivated, destroyed) drops its contacts without
// OnTriggerExit on either side; coming back reports them as new.
//
// A solid collider on or below an object with a Rigidbody moves with that body; without one it is
// static scenery that follows its transform. A trigger never blocks anything: it reports the
// colliders it touches through OnTriggerEnter / OnTriggerExit.
class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return mEnabled; }
    void enabled(bool value);
    // Switchable at run time (a dying monster's body becomes a trigger).
    bool isTrigger() const { return mIsTrigger; }
    void isTrigger(bool value);
    // Offset of the shape in the object's local space.
    Vector3 center() const { return mCenter; }
    void center(Vector3 value);
    // Material: bounciness 0..1 and friction; two touching colliders use the average of each.
    float bounciness() const { return mBounciness; }
    void bounciness(float value);
    float friction() const { return mFriction; }
    void friction(float value);

    virtual ColliderShape shape() const = 0;
    // The shape's own parameters (size, radius, height, axis), compared by the physics world each
    // step so that any change, also one made by a template, rebuilds the body.
    virtual std::array<float, 4> ShapeParameters() const = 0;
    // World-space axis-aligned box around the shape, from the transform as it stands now.
    virtual Bounds bounds() const = 0;
    // The point of bounds() closest to p (p itself when inside).
    Vector3 ClosestPointOnBounds(Vector3 p) const { return bounds().ClosestPoint(p); }
    // The Rigidbody on this object or the nearest ancestor; none for static scenery.
    Rigidbody* attachedRigidbody() const;

    // Bumped by changes that ShapeParameters cannot show (a new mesh).
    unsigned revision() const { return mRevision; }

protected:
    Collider();
    void Touch() { ++mRevision; }

private:
    static const int kRegistration;
    PhysicsWorld* mPhysics;
    Vector3 mCenter;
    float mBounciness = 0;
    float mFriction = 0.6f;
    unsigned mRevision = 0;
    bool mEnabled = true;
    bool mIsTrigger = false;
};

}  // namespace engine
