#pragma once

namespace engine {

class SpawnPool;

// A behaviour of a pooled object that wants to know when the pool hands it out or takes it back
// (reset a trail, push a casing). Behaviours may instead register methods named "OnSpawned" and
// "OnDespawned" (no parameters) with the reflection registry; the pool calls whichever is there.
struct IPoolNotice {
    virtual ~IPoolNotice() = default;
    // After the object is placed and active.
    virtual void OnSpawned(SpawnPool& pool) {}
    // Before the object is deactivated and parented back under the pool.
    virtual void OnDespawned(SpawnPool& pool) {}
};

}  // namespace engine
