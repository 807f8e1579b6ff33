#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/WorldService.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;

// The clocks of one world. Game time is scaled by timeScale; unscaled time follows the frames'
// real durations. Inside a fixed step, deltaTime reads the fixed step.
struct Clock {
    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedTime = 0;
    double fixedDeltaTime = 0.02;
    double timeScale = 1;
    long long frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

// Everything mutable of one client: objects, scenes, clocks, scheduler, services and singletons.
// World::Current() is the only global; Step makes its world current while it runs, and so does a
// Scope. Several worlds can live side by side and never see each other's state.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame is running (or the one made current by a Scope).
    static World& Current();
    static World* TryCurrent();

    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;

    private:
        World* mPrevious;
    };

    // One frame of dt seconds of real time (game time advances by dt * timeScale).
    void Step(double dt);
    void RunFor(double seconds, double dt = 1.0 / 60.0);
    // Steps until the predicate holds (checked after each frame) or the time runs out.
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds, double dt = 1.0 / 60.0);

    const Clock& Time() const { return mClock; }
    Clock& MutableTime() { return mClock; }
    Scheduler& GetScheduler() { return mScheduler; }

    // Objects.
    Object* FindObject(int instanceId) const;
    // Destroys at the end of this frame, or after the delay (scaled); children go with the object.
    void Destroy(Object* object, double delay = 0);
    void DontDestroyOnLoad(GameObject& object);
    // Root objects of every scene, in creation order.
    std::vector<GameObject*> RootObjects() const;
    int ActiveScene() const { return mActiveScene; }
    static constexpr int kDontDestroyOnLoadScene = -1;
    // Destroys every root object not kept across loads and opens a new scene handle for the objects
    // created after it. Used by the scene loader.
    int ReplaceScene();
    // Quit requested by the game (Application.Quit); the executable ends its loop on it.
    void RequestQuit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }
    // Platform notices to every live behaviour.
    void NotifyPause(bool paused);
    void NotifyQuit();

    // Per-world instances by type: created on first use, destroyed with the world in reverse order
    // of creation. A type derived from WorldService also takes part in the frame.
    template <class T>
    T& Get() {
        if (T* existing = Find<T>()) return *existing;
        return Emplace<T>();
    }
    template <class T>
    T* Find() const {
        auto it = mSlotIndex.find(typeid(T));
        return it == mSlotIndex.end() ? nullptr : static_cast<T*>(mSlots[it->second].object);
    }
    // Installs an instance made by the caller (a test double, a configured store) before first use.
    template <class T, class... Args>
    T& Emplace(Args&&... args) {
        Scope scope(*this);
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        WorldService* service = nullptr;
        if constexpr (std::is_base_of_v<WorldService, T>) service = raw;
        AddSlot(typeid(T), std::shared_ptr<void>(owned), raw, service);
        return *raw;
    }

    // Captured log lines ("E: ...", "W: ...", "I: ...", "D: ..."), for tests.
    void CaptureLog(bool on) { mCaptureLog = on; }
    const std::vector<std::string>& CapturedLog() const { return mCapturedLog; }
    void ClearCapturedLog() { mCapturedLog.clear(); }
    bool LogContains(std::string_view text) const;
    void AppendLog(LogLevel level, std::string_view line);

    // Internals used by objects.
    int RegisterObject(Object& object);
    void UnregisterObject(int instanceId);
    void RegisterBehaviour(Behaviour& behaviour);
    void ActivateNew(GameObject& object);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Behaviour& behaviour);
    void AddOwned(std::unique_ptr<GameObject> object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void DestroyNow(Object* object);

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> owner;
        void* object;
    };
    void AddSlot(std::type_index type, std::shared_ptr<void> owner, void* object, WorldService* service);
    void ForServices(const std::function<void(WorldService&)>& fn);
    void FixedSteps(double scaledDt);
    void StartPending();
    enum FrameHook { kFixedUpdate, kUpdate, kLateUpdate, kFrameHooks };
    void ForBehaviours(FrameHook hook);
    void ApplyActivation(GameObject& object, bool parentActive);
    void EndOfFrameDestruction();
    void MarkDestroying(Object& object, std::vector<GameObject*>& objects,
                        std::vector<Component*>& components);
    void DestroyComponent(Component& component);
    void Teardown();

    Clock mClock;
    Scheduler mScheduler{*this};
    std::unordered_map<int, Object*> mObjects;
    std::unordered_map<int, std::unique_ptr<GameObject>> mOwnedObjects;
    std::vector<std::pair<double, int>> mDelayedDestroy;  // (due game time, instance id)
    std::vector<GameObject*> mRoots;
    std::vector<Behaviour*> mBehaviours;
    // Per frame hook, the behaviours that may override it, in registration order.
    std::array<std::vector<Behaviour*>, kFrameHooks> mHookCallees;
    std::vector<Behaviour*> mUnstarted;
    std::vector<Object*> mPendingDestroy;
    std::vector<Slot> mSlots;
    std::unordered_map<std::type_index, size_t> mSlotIndex;
    std::vector<WorldService*> mServices;
    double mFixedAccumulator = 0;
    int mNextInstanceId = 1;
    int mActiveScene = 1;
    int mNextScene = 2;
    bool mQuitRequested = false;
    bool mCaptureLog = false;
    std::vector<std::string> mCapturedLog;
};

// Published instance of a class in the current world (a component's static `Instance`): reads none
// once the object is destroyed.
template <class T>
struct Published {
    Ref<T> ref;
    static T* Get() {
        World* w = World::TryCurrent();
        return w ? w->Get<Published<T>>().ref.Get() : nullptr;
    }
    static void Set(T* value) { World::Current().Get<Published<T>>().ref = value; }
};

// Time as the game reads it, from the current world's clock.
namespace Time {
float time();
float deltaTime();
float unscaledTime();
float unscaledDeltaTime();
float realtimeSinceStartup();
float fixedDeltaTime();
float timeScale();
void timeScale(float value);
long long frameCount();
}  // namespace Time

}  // namespace engine
