#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A named pool of template instances, placed on a scene object ("PoolPrefab", "PoolAudio"). Returned
// instances wait inactive under the pool's object (in its inactive child "<name> (idle)"); a spawn reuses one
// of the same template or makes a new one: from a prototype object given to AddPrototype, else from the
// factory, else from the object template of that name among the resources.
//
// Spawned instances get OnSpawned and returned ones OnDespawned (see PoolNotice.h). A delayed
// despawn is carried out by the PoolManager at the first frame at or after its time; returning the
// instance earlier cancels it, and it never returns a later spawn of the same object. Instances
// destroyed behind the pool's back are forgotten.
class SpawnPool : public Behaviour {
public:
    using Factory = std::function<GameObject*(const std::string& templateName)>;

    std::string poolName;

    // At the world origin, no parent.
    Transform* Spawn(std::string_view templateName);
    // At a world pose, no parent.
    Transform* Spawn(std::string_view templateName, Vector3 position, Quaternion rotation);
    // Under the parent at a local pose, local scale one.
    Transform* Spawn(std::string_view templateName, Vector3 localPosition, Quaternion localRotation,
                     Transform& parent);
    // Under the parent at its origin; the scale stays as the pool left it.
    Transform* Spawn(std::string_view templateName, Transform& parent);

    // Returns the instance now, or after delay seconds of game time. False (and nothing changes) when
    // the instance is not out of this pool.
    bool Despawn(Transform& instance, float delay = 0);
    bool IsSpawned(const Transform& instance);
    int SpawnedCount();
    int DespawnedCount(std::string_view templateName);

    // Copies of the original serve spawns of that name; keep the original inactive.
    void AddPrototype(std::string templateName, GameObject& original);
    void SetFactory(Factory factory) { mFactory = std::move(factory); }

    // Delayed despawns that are due (called by the PoolManager).
    void DespawnDue(double now);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Instance {
        Ref<GameObject> object;
        std::string templateName;
        bool spawned = false;
        long long generation = 0;
    };
    struct Pending {
        int instanceId;
        long long generation;
        double due;
    };
    Transform& Holder();
    void Prune();
    Instance* Find(const Transform& t);
    Instance* Take(std::string_view templateName);
    Transform* Deliver(std::string_view templateName, const std::function<void(Transform&)>& place);
    GameObject* Make(const std::string& templateName);
    void Notify(GameObject& go, bool spawned);
    void ReturnNow(Instance& instance);

    std::vector<Instance> mInstances;
    std::vector<Pending> mPending;
    std::map<std::string, Ref<GameObject>, std::less<>> mPrototypes;
    Factory mFactory;
    Ref<GameObject> mHolder;
    long long mNextGeneration = 1;
};

}  // namespace engine
