#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldService.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;

// The physics of one world, over a Bullet dynamics world. Each fixed step it brings the bodies in
// line with the scene (colliders joining or leaving, moved transforms, changed shapes), steps the
// simulation, writes dynamic bodies back to their transforms and then delivers the contacts that
// began or ended in the step to the behaviours on the colliders' objects:
//   OnTriggerEnter / OnTriggerExit for pairs with a trigger, OnCollisionEnter for solid pairs.
// Callbacks go out in ascending order of the pair's instance ids, so two worlds fed the same
// inputs see the same callbacks in the same order. Contacts are those of the poses the step
// starts from.
class PhysicsWorld final : public WorldService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void PhysicsStep(float fixedDt) override;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                         QueryTriggerInteraction triggers);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool LayersCollide(int layerA, int layerB) const;
    Vector3 gravity() const { return mGravity; }
    void gravity(Vector3 value);

    // Component bookkeeping: colliders and bodies register when made and leave when destroyed.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // Whether the collider is in the simulation now (joined at the last synchronisation).
    bool IsSimulated(const Collider& collider) const;
    // Live body state for the Rigidbody accessors; false when the body is not simulated.
    bool ReadVelocity(const Rigidbody& body, Vector3& linear, Vector3& angular) const;
    void WriteVelocity(Rigidbody& body, Vector3 linear, Vector3 angular);

    class Impl;

private:
    std::unique_ptr<Impl> mImpl;
    std::uint32_t mMatrix[kLayerCount];  // bit b of row a: layers a and b meet
    Vector3 mGravity{0, -9.81f, 0};
};

}  // namespace engine
