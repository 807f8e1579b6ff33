#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, the direction in which this one is pushed.
    Vector3 normal;
    float separation = 0;
};

// What OnCollisionEnter receives: the other collider of the contact, seen from the receiver.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, none for scenery
    std::vector<ContactPoint> contacts;
    // Velocity of the receiver relative to the other body at the start of the step.
    Vector3 relativeVelocity;

    GameObject& gameObject() const;
    Transform& transform() const;
};

}  // namespace engine
