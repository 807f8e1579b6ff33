/*
 * Hands out reusable copies of template objects and takes them back. The Spawn overloads end in
 * Deliver, which gets an idle or new instance from Take, places it, activates it and notifies its
 * behaviours. Despawn goes straight to ReturnNow or queues an entry in mPending for DespawnDue. An
 * instance keeps its record in mInstances whether out or idle, and each spawn stamps it with a new
 * generation that a queued despawn must match. Find and Take prune first, so an Instance pointer
 * must not be kept across them.
 */
#include "engine/pool/SpawnPool.h"

#include <algorithm>
#include <exception>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/PoolNotice.h"

namespace engine {
namespace {
const auto kReg = Reflect<SpawnPool>("SpawnPool").Base<Behaviour>().Field("poolName", &SpawnPool::poolName);

// A delay is reached at the first frame boundary at or after it; frame times are float sums.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void SpawnPool::Awake() {
    GetWorld().Get<PoolManager>().Register(*this);
    // Idle instances (and new ones, before they are placed) wait under an inactive holder so that
    // nothing of theirs wakes before a spawn puts them where they are used.
    GameObject& holder = GameObject::Create(poolName + " (idle)");
    holder.SetActive(false);
    holder.transform().SetParent(&transform(), false);
    mHolder = holder;
}

Transform& SpawnPool::Holder() {
    if (GameObject* h = mHolder.Get()) return h->transform();
    return transform();
}

void SpawnPool::OnDestroy() {
    if (auto* manager = GetWorld().Find<PoolManager>()) manager->Unregister(*this);
}

// Replaces an earlier prototype of that name for new instances only; idle ones already made still
// go out first.
void SpawnPool::AddPrototype(std::string templateName, GameObject& original) {
    mPrototypes[std::move(templateName)] = original;
}

void SpawnPool::Prune() {
    std::erase_if(mInstances, [](const Instance& i) {
        GameObject* go = i.object.Get();
        return !go || go->IsDestroying();
    });
    // Runs after the instances are pruned, so a queued despawn goes together with its destroyed
    // object.
    std::erase_if(mPending, [this](const Pending& p) {
        return std::none_of(mInstances.begin(), mInstances.end(),
                            [&](const Instance& i) { return i.object.InstanceId() == p.instanceId; });
    });
}

SpawnPool::Instance* SpawnPool::Find(const Transform& t) {
    Prune();
    for (Instance& i : mInstances)
        if (i.object.Get() == &t.gameObject()) return &i;
    return nullptr;
}

// A prototype whose original has been destroyed is passed over, but a set factory has the last
// word: when it returns null, the resources are not tried.
GameObject* SpawnPool::Make(const std::string& templateName) {
    Transform* holder = &Holder();
    if (auto it = mPrototypes.find(templateName); it != mPrototypes.end())
        if (GameObject* original = it->second.Get()) return Instantiate(*original, holder);
    if (mFactory) return mFactory(templateName);
    if (auto asset = GetWorld().Get<Resources>().Load<ObjectTemplate>(templateName))
        return Instantiate(*asset, holder);
    return nullptr;
}

SpawnPool::Instance* SpawnPool::Take(std::string_view templateName) {
    Prune();
    for (Instance& i : mInstances)
        if (!i.spawned && i.templateName == templateName) return &i;
    GameObject* made = nullptr;
    try {
        made = Make(std::string(templateName));
    } catch (const std::exception& e) {
        Log::Error("SpawnPool: {0}: making {1} failed: {2}", poolName, templateName, e.what());
    }
    if (!made) {
        Log::Error("SpawnPool: {0} has no template {1}", poolName, templateName);
        return nullptr;
    }
    made->SetActive(false);
    if (made->transform().parent() != &Holder()) made->transform().SetParent(&Holder(), false);
    mInstances.push_back({made, std::string(templateName), false, 0});
    return &mInstances.back();
}

Transform* SpawnPool::Spawn(std::string_view templateName) {
    return Spawn(templateName, Vector3::Zero(), Quaternion::Identity());
}

Transform* SpawnPool::Spawn(std::string_view templateName, Vector3 position, Quaternion rotation) {
    return Deliver(templateName, [&](Transform& t) {
        t.SetParent(nullptr);
        t.SetPositionAndRotation(position, rotation);
    });
}

Transform* SpawnPool::Spawn(std::string_view templateName, Vector3 localPosition, Quaternion localRotation,
                            Transform& parent) {
    return Deliver(templateName, [&](Transform& t) {
        t.SetParent(&parent, false);
        t.localPosition(localPosition);
        t.localRotation(localRotation);
        // A reused instance may carry a scale from its last use; this overload resets it, the one
        // without a pose does not.
        t.localScale(Vector3::One());
    });
}

Transform* SpawnPool::Spawn(std::string_view templateName, Transform& parent) {
    return Deliver(templateName, [&](Transform& t) {
        t.SetParent(&parent, false);
        t.localPosition(Vector3::Zero());
        t.localRotation(Quaternion::Identity());
    });
}

Transform* SpawnPool::Deliver(std::string_view templateName, const std::function<void(Transform&)>& place) {
    Instance* i = Take(templateName);
    if (!i) return nullptr;
    GameObject& go = *i->object.Get();
    // Placed while still inactive, so that it wakes where it is used.
    place(go.transform());
    // Marked before activation: a Spawn called by waking code would otherwise find this instance
    // idle and take it again.
    i->spawned = true;
    i->generation = mNextGeneration++;
    go.SetActive(true);
    // Waking may have run code that destroyed it; a pointer into mInstances may have moved too.
    if (!Find(go.transform()) || go.IsDestroying()) return nullptr;
    Notify(go, true);
    return &go.transform();
}

bool SpawnPool::Despawn(Transform& instance, float delay) {
    Instance* i = Find(instance);
    if (!i || !i->spawned) return false;
    if (delay > 0) {
        const double due = GetWorld().Time().time + delay;
        // One entry per spawn, and the earliest time wins: with one due at 12, a call for 10 moves
        // it to 10, and a later call for 15 leaves it there.
        for (Pending& p : mPending)
            if (p.instanceId == i->object.InstanceId() && p.generation == i->generation) {
                p.due = std::min(p.due, due);
                return true;
            }
        mPending.push_back({i->object.InstanceId(), i->generation, due});
        return true;
    }
    ReturnNow(*i);
    return true;
}

void SpawnPool::ReturnNow(Instance& instance) {
    // Everything needed from the record is read before Notify, since a callback that spawns can
    // grow mInstances and move it.
    const int id = instance.object.InstanceId();
    std::erase_if(mPending, [id](const Pending& p) { return p.instanceId == id; });
    GameObject* go = instance.object.Get();
    // Cleared before the callbacks, so that a Despawn called from OnDespawned returns false
    // instead of coming back here.
    instance.spawned = false;
    if (!go) return;
    Notify(*go, false);
    if (!go->IsDestroying() && !IsDestroying()) {
        go->SetActive(false);
        go->transform().SetParent(&Holder(), false);
    }
}

void SpawnPool::DespawnDue(double now) {
    Prune();
    std::vector<Pending> due;
    // Copied out because ReturnNow erases from mPending. With the epsilon, an entry due at 5.0 is
    // already taken at 4.9999995.
    for (const Pending& p : mPending)
        if (p.due <= now + kTimeEpsilon) due.push_back(p);
    for (const Pending& p : due) {
        // The generation is compared again because callbacks run between entries: if one returned
        // and respawned this object, taking it from generation 7 to 8, the copied entry for 7
        // leaves it alone.
        for (Instance& i : mInstances)
            if (i.object.InstanceId() == p.instanceId && i.spawned && i.generation == p.generation)
                ReturnNow(i);
        std::erase_if(mPending, [&](const Pending& q) {
            return q.instanceId == p.instanceId && q.generation == p.generation;
        });
    }
}

bool SpawnPool::IsSpawned(const Transform& instance) {
    Instance* i = Find(instance);
    return i && i->spawned;
}

int SpawnPool::SpawnedCount() {
    Prune();
    return static_cast<int>(
        std::count_if(mInstances.begin(), mInstances.end(), [](const Instance& i) { return i.spawned; }));
}

int SpawnPool::DespawnedCount(std::string_view templateName) {
    Prune();
    return static_cast<int>(std::count_if(mInstances.begin(), mInstances.end(), [&](const Instance& i) {
        return !i.spawned && i.templateName == templateName;
    }));
}

void SpawnPool::Notify(GameObject& go, bool spawned) {
    const char* method = spawned ? "OnSpawned" : "OnDespawned";
    for (Behaviour* b : go.GetComponentsInChildren<Behaviour>()) {
        // Caught per behaviour, so that one that throws does not keep the rest from being told.
        try {
            // The interface wins: a behaviour that implements it does not also have a reflected
            // method of that name called.
            if (auto* notice = dynamic_cast<IPoolNotice*>(b)) {
                spawned ? notice->OnSpawned(*this) : notice->OnDespawned(*this);
                continue;
            }
            const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*b)));
            const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
            if (m && m->arity == 0) CallMethod(*b, method, {});
        } catch (const std::exception& e) {
            Log::Error("{0}: {1}: {2}", TypeRegistry::NameOf(*b), method, e.what());
        }
    }
}

}  // namespace engine
