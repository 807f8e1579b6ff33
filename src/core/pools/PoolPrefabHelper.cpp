/*
 * Forwards effect and weapon spawns to one named pool, where three forms each pick their own
 * overload of the pool's Spawn and the position-only form adds an identity rotation.
 */
#include "src/core/pools/PoolPrefabHelper.h"

#include "src/core/pools/NamedPool.h"

namespace game {
namespace {
constexpr NamedPool kPool{"PoolPrefabHelper", PoolPrefabHelper::kPoolName};
}  // namespace

engine::Transform* PoolPrefabHelper::SpawnPrefab(std::string_view name, engine::Vector3 position,
                                                 engine::Quaternion rotation, engine::Transform& parent) {
    return kPool.Spawn([&](engine::SpawnPool& pool) { return pool.Spawn(name, position, rotation, parent); });
}

engine::Transform* PoolPrefabHelper::SpawnPrefab(std::string_view name, engine::Vector3 position,
                                                 engine::Quaternion rotation) {
    return kPool.Spawn([&](engine::SpawnPool& pool) { return pool.Spawn(name, position, rotation); });
}

engine::Transform* PoolPrefabHelper::SpawnPrefab(std::string_view name, engine::Transform& parent) {
    // Kept apart from the form with a pose, since that one sets the local scale to one and this
    // one must leave it alone.
    return kPool.Spawn([&](engine::SpawnPool& pool) { return pool.Spawn(name, parent); });
}

engine::Transform* PoolPrefabHelper::SpawnPrefab(std::string_view name, engine::Vector3 position) {
    return SpawnPrefab(name, position, engine::Quaternion::Identity());
}

void PoolPrefabHelper::DespawnPrefab(engine::Transform& instance, float delay) {
    // An instance from another pool, such as PoolAudioHelper's, is logged and not returned.
    kPool.Despawn(instance, delay);
}

}  // namespace game
