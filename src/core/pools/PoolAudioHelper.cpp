/*
 * Binds the shared NamedPool logic to the sound pool, with the shorter spawn forms filling in a
 * zero position or identity rotation and ending in the full one.
 */
#include "src/core/pools/PoolAudioHelper.h"

#include "src/core/pools/NamedPool.h"

namespace game {
namespace {
// Holds only names, no pool, so it can be a constant shared by every world.
constexpr NamedPool kPool{"PoolAudioHelper", PoolAudioHelper::kPoolName};
}  // namespace

engine::Transform* PoolAudioHelper::SpawnPrefab(std::string_view name) {
    return SpawnPrefab(name, engine::Vector3::Zero(), engine::Quaternion::Identity());
}

engine::Transform* PoolAudioHelper::SpawnPrefab(std::string_view name, engine::Vector3 position,
                                                engine::Quaternion rotation) {
    // Capturing by reference works because the lambda runs before Spawn returns.
    return kPool.Spawn([&](engine::SpawnPool& pool) { return pool.Spawn(name, position, rotation); });
}

engine::Transform* PoolAudioHelper::SpawnPrefab(std::string_view name, engine::Vector3 position) {
    return SpawnPrefab(name, position, engine::Quaternion::Identity());
}

void PoolAudioHelper::DespawnPrefab(engine::Transform& instance, float delay) {
    kPool.Despawn(instance, delay);
}

}  // namespace game
