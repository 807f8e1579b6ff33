#pragma once

namespace engine {

class GameObject;

// A per-world module that takes part in the frame (physics, animation, tweens, network, drawing ...).
// Created on first use through World::Get<T>() and destroyed with the world, after its objects.
// Each hook is called at its step of the frame order (engine/README.md), services in creation order.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void NetworkReceive() {}            // step 1
    virtual void PhysicsStep(float fixedDt) {}  // step 2, after FixedUpdate of each fixed step
    virtual void PointerEvents() {}             // step 3
    virtual void BeforeRoutines() {}            // step 6, before routines and timers (scene activation)
    virtual void Animate(float dt) {}           // step 7
    virtual void Tweens() {}                    // step 8
    virtual void Draw() {}                      // step 10
    virtual void NetworkSend() {}               // step 13
    // Not a step: an object's own active flag or its parent changed (its subtree's activation
    // callbacks have run). Layouts use it to redo what such a change moves.
    virtual void HierarchyChanged(GameObject& object) {}
};

}  // namespace engine
