#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

// A component with callbacks. Every hook is a no-op virtual; the world calls them in the frame
// order of engine/README.md:
// - Awake: once, synchronously, when the component first exists on an active object (inside
//   creation, AddComponent, Instantiate or the activation that makes it active);
// - OnEnable / OnDisable: each time the component becomes active-and-enabled or stops being so,
//   OnDisable also before destruction;
// - Start: once, before the first Update, on a later frame than the component's creation;
// - FixedUpdate (each fixed step of 0.02 s), Update, LateUpdate: only while active and enabled;
// - OnTriggerEnter/Exit, OnCollisionEnter: after the physics step, only while active;
// - OnAnimatorIK: in the animator's IK pass;
// - OnApplicationPause / OnApplicationQuit: platform notices;
// - OnDestroy: once, at the end of the frame that destroyed the component (only if it woke).
class Behaviour : public Component {
public:
    bool enabled() const { return mEnabled; }
    void enabled(bool value);
    bool isActiveAndEnabled() const {
        return mEnabled && !IsDestroying() && !gameObject().IsDestroying() &&
               gameObject().activeInHierarchy();
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks' own bodies note that they were not overridden, so that the world stops
    // calling them on this behaviour: an override never calls them.
    virtual void FixedUpdate() { mPlainHooks |= kPlainFixedUpdate; }
    virtual void Update() { mPlainHooks |= kPlainUpdate; }
    virtual void LateUpdate() { mPlainHooks |= kPlainLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnAnimatorIK(int layerIndex) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine synchronously up to its first wait, then steps it each frame. It stops for
    // good when this object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    // Starts the registered routine method of that name; StopCoroutine(name) stops those.
    Coroutine StartCoroutine(std::string_view methodName);
    void StopCoroutine(std::string_view methodName);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Calls the registered method of that name after a delay / repeatedly, in scaled time. They keep
    // running while the object is inactive and end when it is destroyed.
    void Invoke(std::string_view methodName, float delay);
    void InvokeRepeating(std::string_view methodName, float firstDelay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking(std::string_view methodName) const;

protected:
    Behaviour() = default;

private:
    friend class World;
    enum : std::uint8_t { kPlainFixedUpdate = 1, kPlainUpdate = 2, kPlainLateUpdate = 4 };
    std::uint8_t mPlainHooks = 0;
    bool mEnabled = true;
    bool mStarted = false;
    bool mCallbacksOn = false;  // OnEnable ran and OnDisable has not
    long long mCreatedFrame = 0;
};

}  // namespace engine
