#pragma once
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

// One-shot sound objects from the pool "PoolAudio", spawned where the sound is heard and returned
// after it has played. Every spawn yields none (after a log line) when the scene has no such pool.
class PoolAudioHelper {
public:
    PoolAudioHelper() = delete;
    static constexpr std::string_view kPoolName = "PoolAudio";

    // At the world origin.
    static engine::Transform* SpawnPrefab(std::string_view name);
    // At the world pose.
    static engine::Transform* SpawnPrefab(std::string_view name, engine::Vector3 position,
                                          engine::Quaternion rotation);
    // At the world position, no rotation.
    static engine::Transform* SpawnPrefab(std::string_view name, engine::Vector3 position);

    // Back to the pool after delay seconds, or at once when delay is 0 or below.
    static void DespawnPrefab(engine::Transform& instance, float delay = 0);
};

}  // namespace game
