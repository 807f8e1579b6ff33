/*
 * Runs a world: Step advances the clock and takes behaviours, services and the scheduler through
 * one frame in a fixed order. Behaviours are reached through lists of plain pointers: all of them,
 * those not yet started, and a list for each frame hook. Destroy only marks and queues an object;
 * EndOfFrameDestruction then runs the last callbacks, takes dead behaviours out of those lists and
 * frees the memory, in that order. Activation changes drive Awake, OnEnable and OnDisable, with
 * flags on the behaviour to keep them from repeating.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/FailureBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

// Each thread has its own current world, set and restored by World::Scope.
thread_local World* gCurrent = nullptr;
// Slack for rounding when times are summed from many small steps; without it a fixed step or a
// delayed destruction could come a frame late.
constexpr double kTimeEpsilon = 1e-7;

// Callbacks are failure boundaries: an error inside one is logged with the class prefix and the
// frame goes on.
template <class F>
void Guarded(Behaviour& b, F&& f) {
    Contain(std::forward<F>(f), [&](const char* what) {
        Log::Error("{0}: {1}", TypeRegistry::NameOf(b), what ? what : "unknown error");
    });
}

}  // namespace

// Accepts a null world, so an id can still be looked up when there is no current one; the answer
// is then null.
Object* FindLiveObject(const World* world, int instanceId) {
    return world ? world->FindObject(instanceId) : nullptr;
}
World* CurrentWorldOrNull() {
    return gCurrent;
}

World::World() = default;

World::~World() {
    // Callbacks and destructors run during the teardown may ask for World::Current, so this world
    // has to be current until it ends.
    Scope scope(*this);
    Teardown();
}

World& World::Current() {
    assert(gCurrent && "no current world");
    return *gCurrent;
}
World* World::TryCurrent() {
    return gCurrent;
}

// Remembers the world that was current before, so scopes can nest as long as they end in reverse
// order.
World::Scope::Scope(World& world) : mPrevious(gCurrent) {
    gCurrent = &world;
}
World::Scope::~Scope() {
    gCurrent = mPrevious;
}

// Objects go first, while scheduler and services still work for their OnDestroy. Slots then go
// from last to first, so an instance is destroyed before those added ahead of it.
void World::Teardown() {
    for (GameObject* root : RootObjects()) Destroy(root);
    EndOfFrameDestruction();
    mScheduler.Shutdown();
    // These are plain pointers into objects owned by the slots; clearing them first means no
    // service is called while slots are being destroyed.
    mServices.clear();
    while (!mSlots.empty()) {
        auto owner = std::move(mSlots.back().owner);
        // The slot leaves the index and the list before its owner is released, so a destructor
        // that runs now cannot find the dying instance there.
        mSlotIndex.erase(mSlots.back().type);
        mSlots.pop_back();
        owner.reset();
    }
}

// The frame order. Keep it in step with engine/README.md.
void World::Step(double dt) {
    Scope scope(*this);
    if (dt < 0) dt = 0;
    // Raised before anything runs, so behaviours registered between two steps count as created in
    // an earlier frame and can start in this one.
    mClock.frameCount++;
    mClock.unscaledDeltaTime = dt;
    mClock.unscaledTime += dt;
    // Scaled time drives the fixed steps and animators. With a timeScale of 0.5, a dt of 0.02 adds
    // 0.01 to time and 0.02 to unscaledTime.
    mClock.deltaTime = dt * mClock.timeScale;
    mClock.time += mClock.deltaTime;

    ForServices([](WorldService& s) { s.NetworkReceive(); });  // 1. network delivery
    FixedSteps(mClock.deltaTime);                              // 2. fixed steps and physics
    ForServices([](WorldService& s) { s.PointerEvents(); });   // 3. pointer events
    StartPending();                                            // 4. Start
    ForBehaviours(kUpdate);                                    // 5. Update
    ForServices([](WorldService& s) { s.BeforeRoutines(); });  // 6. scene activation,
    mScheduler.StepRoutines(false);                            //    routines,
    mScheduler.RunTimers();                                    //    timers, invokes, posts
    float dtf = static_cast<float>(mClock.deltaTime);
    ForServices([dtf](WorldService& s) { s.Animate(dtf); });  // 7. animators
    ForServices([](WorldService& s) { s.Tweens(); });         // 8. tweens
    ForBehaviours(kLateUpdate);                               // 9. LateUpdate
    ForServices([](WorldService& s) { s.Draw(); });           // 10. drawing
    mScheduler.StepRoutines(true);                            // 11. end-of-frame routines
    EndOfFrameDestruction();                                  // 12. destruction
    ForServices([](WorldService& s) { s.NetworkSend(); });    // 13. network send
}

void World::RunFor(double seconds, double dt) {
    // Rounds to the nearest whole number of frames: 1 second at a dt of 0.3 is 3.33, so 3 frames
    // run.
    long long frames = static_cast<long long>(seconds / dt + 0.5);
    for (long long i = 0; i < frames; ++i) Step(dt);
}

bool World::RunUntil(const std::function<bool()>& predicate, double maxSeconds, double dt) {
    // The predicate also runs outside Step, where no scope would otherwise make this world
    // current.
    Scope scope(*this);
    if (predicate()) return true;
    // The predicate is checked before the first step and after each one. The last step may pass
    // the limit: 1 second at a dt of 0.3 allows 4 steps.
    for (double t = 0; t < maxSeconds; t += dt) {
        Step(dt);
        if (predicate()) return true;
    }
    return false;
}

void World::FixedSteps(double scaledDt) {
    // Time that does not fill a step is carried over. With a step of 0.02, a frame of 0.05 runs
    // two steps and leaves 0.01; another such frame makes 0.06 and runs three.
    mFixedAccumulator += scaledDt;
    const double step = mClock.fixedDeltaTime;
    while (mFixedAccumulator + kTimeEpsilon >= step) {
        mFixedAccumulator -= step;
        mClock.fixedTime += step;
        // While this is set, Time::time and Time::deltaTime answer with the fixed clock, so the
        // same code works in FixedUpdate and in Update.
        mClock.inFixedStep = true;
        ForBehaviours(kFixedUpdate);
        ForServices([step](WorldService& s) { s.PhysicsStep(static_cast<float>(step)); });
        mClock.inFixedStep = false;
    }
}

void World::StartPending() {
    // Compacted in place: the ones still waiting keep their order, and those that a Start
    // registers (after `count`) move down behind them.
    const size_t count = mUnstarted.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mUnstarted[i];
        // Started and dying behaviours drop out of the list here by not being copied down.
        if (b->mStarted || b->IsDestroying()) continue;
        // A behaviour registered during this frame waits for the next one, and an inactive or
        // disabled one stays in the list until it can start.
        if (b->mCreatedFrame < mClock.frameCount && b->isActiveAndEnabled()) {
            // Set before the call, so a Start that fails is not tried again.
            b->mStarted = true;
            Guarded(*b, [b] { b->Start(); });
        } else {
            mUnstarted[kept++] = b;
        }
    }
    mUnstarted.erase(mUnstarted.begin() + static_cast<std::ptrdiff_t>(kept),
                     mUnstarted.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::ForBehaviours(FrameHook hook) {
    struct Call {
        void (Behaviour::*method)();
        std::uint8_t plainBit;
    };
    // Indexed by FrameHook, so the rows must stand in the order of its values.
    static constexpr std::array<Call, kFrameHooks> kCalls = {
        {{&Behaviour::FixedUpdate, Behaviour::kPlainFixedUpdate},
         {&Behaviour::Update, Behaviour::kPlainUpdate},
         {&Behaviour::LateUpdate, Behaviour::kPlainLateUpdate}}};
    const Call call = kCalls[hook];
    std::vector<Behaviour*>& callees = mHookCallees[hook];
    // The count is fixed up front: behaviours registered by a callback are appended and get their
    // first call in a later pass. Indexing is needed because such an append may move the vector's
    // storage.
    const size_t count = callees.size();
    bool plainFound = false;
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = callees[i];
        if (!b->mStarted || !b->isActiveAndEnabled()) continue;
        Guarded(*b, [b, call] { (b->*call.method)(); });
        plainFound |= (b->mPlainHooks & call.plainBit) != 0;
    }
    // Their first call showed that these have nothing to do at this hook.
    if (plainFound)
        std::erase_if(callees, [&](Behaviour* b) { return (b->mPlainHooks & call.plainBit) != 0; });
}

void World::ForServices(const std::function<void(WorldService&)>& fn) {
    // Indexed with the size read anew each time, so a service may add another during the pass; the
    // new one is then called in the same pass.
    for (size_t i = 0; i < mServices.size(); ++i) fn(*mServices[i]);
}

void World::AddSlot(std::type_index type, std::shared_ptr<void> owner, void* object, WorldService* service) {
    assert(!mSlotIndex.count(type) && "instance of this type already exists in the world");
    // The index stores a position in mSlots. It stays correct because slots are only appended here
    // and removed from the back in Teardown.
    mSlotIndex.emplace(type, mSlots.size());
    mSlots.push_back(Slot{type, std::move(owner), object});
    if (service) mServices.push_back(service);
}

bool World::LogContains(std::string_view text) const {
    return std::any_of(mCapturedLog.begin(), mCapturedLog.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void World::AppendLog(LogLevel level, std::string_view line) {
    if (!mCaptureLog) return;
    // Indexed by the numeric value of LogLevel, so the order must match that enum. LogContains
    // searches the tag as well, so "E: " can be used to look for errors.
    static constexpr const char* kTags[] = {"D: ", "I: ", "W: ", "E: "};
    mCapturedLog.push_back(std::string(kTags[static_cast<int>(level)]) + std::string(line));
}

// ----- objects -----

int World::RegisterObject(Object& object) {
    // Ids count upwards and are not handed out again, so an id kept after its object is gone finds
    // nothing instead of a different object.
    int id = mNextInstanceId++;
    mObjects.emplace(id, &object);
    return id;
}

void World::UnregisterObject(int instanceId) {
    mObjects.erase(instanceId);
}

Object* World::FindObject(int instanceId) const {
    auto it = mObjects.find(instanceId);
    return it == mObjects.end() ? nullptr : it->second;
}

void World::AddOwned(std::unique_ptr<GameObject> object) {
    // The id is read before the move, which leaves `object` empty.
    int id = object->GetInstanceID();
    mOwnedObjects.emplace(id, std::move(object));
}

void World::AddRoot(GameObject& object) {
    if (std::find(mRoots.begin(), mRoots.end(), &object) == mRoots.end()) mRoots.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
    std::erase(mRoots, &object);
}

std::vector<GameObject*> World::RootObjects() const {
    // Returns a copy, so callers can destroy or reparent roots while they walk the list.
    return mRoots;
}

void World::RegisterBehaviour(Behaviour& behaviour) {
    behaviour.mCreatedFrame = mClock.frameCount;
    mBehaviours.push_back(&behaviour);
    // Enters every hook list at first; ForBehaviours later drops it from those where it turns out
    // to have nothing to do.
    for (auto& callees : mHookCallees) callees.push_back(&behaviour);
    mUnstarted.push_back(&behaviour);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root because ReplaceScene checks only roots; the whole hierarchy above
    // and below the object survives with it.
    Transform& root = object.transform().root();
    root.gameObject().mScene = kDontDestroyOnLoadScene;
}

int World::ReplaceScene() {
    for (GameObject* root : RootObjects())
        if (root->mScene != kDontDestroyOnLoadScene) Destroy(root);
    // Destroys at once instead of waiting for step 12, so it must not run inside a loop over the
    // behaviour lists, which shrink here.
    EndOfFrameDestruction();
    mActiveScene = mNextScene++;
    return mActiveScene;
}

void World::NotifyPause(bool paused) {
    for (size_t i = 0; i < mBehaviours.size(); ++i)
        if (Behaviour* b = mBehaviours[i]; b && b->isActiveAndEnabled())
            Guarded(*b, [b, paused] { b->OnApplicationPause(paused); });
}

void World::NotifyQuit() {
    for (size_t i = 0; i < mBehaviours.size(); ++i)
        if (Behaviour* b = mBehaviours[i]; b && b->isActiveAndEnabled())
            Guarded(*b, [b] { b->OnApplicationQuit(); });
}

// ----- activation -----

void World::ActivateNew(GameObject& object) {
    Transform* parent = object.transform().parent();
    // A root has no parent to switch it off, so it counts as having an active one.
    ApplyActivation(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

void World::OnActiveChanged(GameObject& object) {
    ActivateNew(object);
    // Services are told after the activation callbacks have run, so they see the resulting state.
    ForServices([&object](WorldService& s) { s.HierarchyChanged(object); });
}

void World::ApplyActivation(GameObject& object, bool parentActive) {
    bool active = parentActive && object.mActiveSelf && !object.IsDestroying();
    // Children depend on this object only through its active state, so when that is unchanged the
    // whole subtree can be skipped.
    if (active == object.mActiveInHierarchy) return;
    object.mActiveInHierarchy = active;
    // Walks a copy, because a callback may add components to the object and move its vector.
    std::vector<Component*> components;
    for (auto& c : object.mComponents) components.push_back(c.get());
    for (Component* c : components) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) {
            c->mAwoken = true;
            continue;
        }
        if (active) {
            // Awake runs once, on first activation, even for a disabled behaviour; OnEnable waits
            // until it is enabled as well.
            if (!b->mAwoken) {
                b->mAwoken = true;
                Guarded(*b, [b] { b->Awake(); });
            }
            // The state is read again because Awake may have deactivated the object or disabled
            // the behaviour.
            if (b->mEnabled && !b->mCallbacksOn && object.mActiveInHierarchy) {
                b->mCallbacksOn = true;
                Guarded(*b, [b] { b->OnEnable(); });
            }
        } else {
            // Deactivation stops routines but leaves invokes alone, which go on while the owner is
            // inactive.
            mScheduler.StopAll(*b);
            if (b->mCallbacksOn) {
                b->mCallbacksOn = false;
                Guarded(*b, [b] { b->OnDisable(); });
            }
        }
    }
    std::vector<Transform*> children = object.transform().children();
    // Passes on the object's state as it is now, since a callback above may have changed it.
    for (Transform* child : children) ApplyActivation(child->gameObject(), object.mActiveInHierarchy);
}

void World::OnEnabledChanged(Behaviour& b) {
    // Under an inactive object the change has no effect yet; ApplyActivation reads mEnabled when
    // the object becomes active.
    if (!b.gameObject().activeInHierarchy() || b.IsDestroying()) return;
    if (b.mEnabled) {
        if (!b.mAwoken) {
            b.mAwoken = true;
            Guarded(b, [&b] { b.Awake(); });
        }
        if (!b.mCallbacksOn) {
            b.mCallbacksOn = true;
            Guarded(b, [&b] { b.OnEnable(); });
        }
    } else if (b.mCallbacksOn) {
        // mCallbacksOn pairs each OnDisable with an earlier OnEnable. Routines are not stopped
        // here, unlike on deactivation.
        b.mCallbacksOn = false;
        Guarded(b, [&b] { b.OnDisable(); });
    }
}

// ----- destruction -----

void World::Destroy(Object* object, double delay) {
    // A null or already marked object is ignored, so repeated calls queue it only once.
    if (!object || object->IsDestroying()) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("World: a transform cannot be destroyed on its own");
        return;
    }
    if (delay > 0) {
        // Keeps the id, not the pointer, because the object may be gone by then; FindObject then
        // gives null and Destroy ignores it. The delay is in scaled time and the object is not
        // marked until it is due.
        mDelayedDestroy.emplace_back(mClock.time + delay, object->GetInstanceID());
        return;
    }
    object->mDestroying = true;
    mPendingDestroy.push_back(object);
}

void World::EndOfFrameDestruction() {
    if (!mDelayedDestroy.empty()) {
        std::vector<std::pair<double, int>> keep;
        std::vector<int> due;
        for (auto& [time, id] : mDelayedDestroy)
            (time <= mClock.time + kTimeEpsilon ? due.push_back(id) : keep.push_back({time, id}));
        mDelayedDestroy = std::move(keep);
        for (int id : due) Destroy(FindObject(id));
    }
    // Callbacks may destroy further objects, which land in mPendingDestroy and form the next
    // batch, so the loop goes on until none are left.
    while (!mPendingDestroy.empty()) {
        std::vector<Object*> batch;
        batch.swap(mPendingDestroy);
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        for (Object* o : batch) MarkDestroying(*o, objects, components);
        // Callbacks first, while every object of the batch is still readable.
        for (Component* c : components) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b) continue;
            // Routines and invokes end before the last callbacks, so the scheduler does not call
            // into a freed behaviour.
            mScheduler.StopAll(*b);
            mScheduler.CancelInvoke(*b, "");
            if (b->mCallbacksOn) {
                b->mCallbacksOn = false;
                Guarded(*b, [b] { b->OnDisable(); });
            }
            // A behaviour that was never awake gets no OnDestroy either.
            if (b->mAwoken) Guarded(*b, [b] { b->OnDestroy(); });
        }
        // A set lets each list be cleaned in one pass, however many behaviours die. This has to
        // happen before the memory is freed, because the lists hold plain pointers.
        std::unordered_set<const Behaviour*> dead;
        for (Component* c : components)
            if (auto* b = dynamic_cast<Behaviour*>(c)) dead.insert(b);
        const auto isDead = [&](Behaviour* b) { return dead.count(b) > 0; };
        if (!dead.empty()) {
            std::erase_if(mBehaviours, isDead);
            std::erase_if(mUnstarted, isDead);
            for (auto& callees : mHookCallees) std::erase_if(callees, isDead);
        }
        // Components removed from objects that live on.
        for (Component* c : components) {
            // The owner is fetched first, because erasing the unique_ptr below frees the
            // component.
            GameObject& owner = c->gameObject();
            if (owner.IsDestroying()) continue;
            std::erase_if(owner.mComponents,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            owner.ComponentsChanged();
        }
        for (GameObject* go : objects) {
            Transform& t = go->transform();
            if (Transform* parent = t.parent(); parent && !parent->gameObject().IsDestroying())
                std::erase(parent->mChildren, &t);
            RemoveRoot(*go);
        }
        // Freeing is a separate, last pass, because the loop above still reads the parents of the
        // batch's objects.
        for (GameObject* go : objects) mOwnedObjects.erase(go->GetInstanceID());
    }
}

void World::MarkDestroying(Object& object, std::vector<GameObject*>& objects,
                           std::vector<Component*>& components) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        // A batch may name both a child and its parent; the child is then already listed when the
        // walk from the parent reaches it.
        if (std::find(objects.begin(), objects.end(), go) != objects.end()) return;
        go->mDestroying = true;
        // Children first, so that a parent's OnDestroy still finds nothing half-gone below it.
        for (Transform* child : go->transform().children())
            MarkDestroying(child->gameObject(), objects, components);
        objects.push_back(go);
        for (auto& c : go->mComponents) {
            c->mDestroying = true;
            // Each component may be listed only once, or its callbacks would run twice and it
            // would be read again after being freed.
            if (std::find(components.begin(), components.end(), c.get()) == components.end())
                components.push_back(c.get());
        }
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        c->mDestroying = true;
        if (std::find(components.begin(), components.end(), c) == components.end()) components.push_back(c);
    }
}

// ----- time -----

namespace Time {
namespace {
const Clock& C() {
    return World::Current().Time();
}
}  // namespace
float time() {
    // Inside a fixed step these two follow the fixed clock. With a step of 0.02, deltaTime gives
    // 0.02 there, whatever the length of the frame.
    return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time);
}
float deltaTime() {
    return static_cast<float>(C().inFixedStep ? C().fixedDeltaTime : C().deltaTime);
}
float unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float unscaledDeltaTime() {
    return static_cast<float>(C().unscaledDeltaTime);
}
float realtimeSinceStartup() {
    // The sum of the dt values given to Step, not a wall clock, so it stays the same throughout a
    // frame and ignores timeScale.
    return static_cast<float>(C().unscaledTime);
}
float fixedDeltaTime() {
    return static_cast<float>(C().fixedDeltaTime);
}
float timeScale() {
    return static_cast<float>(C().timeScale);
}
void timeScale(float value) {
    // Negative values become 0, which stops scaled time. A change takes effect at the next Step,
    // since this frame's deltaTime is already computed.
    World::Current().MutableTime().timeScale = value < 0 ? 0 : value;
}
long long frameCount() {
    return C().frameCount;
}
}  // namespace Time

}  // namespace engine
