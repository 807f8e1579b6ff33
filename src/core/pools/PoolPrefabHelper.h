#pragma once
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

// Effects and weapon models from the pool "PoolPrefab": the hit, buff, level-up ("Fx_UpLevel") and
// death ("Fx_Dead") effects and the weapons put in a hero's hands. Every spawn yields none (after a
// log line) when the scene has no such pool; callers test for it.
class PoolPrefabHelper {
public:
    PoolPrefabHelper() = delete;
    static constexpr std::string_view kPoolName = "PoolPrefab";

    // A child of parent at the local pose, local scale one.
    static engine::Transform* SpawnPrefab(std::string_view name, engine::Vector3 position,
                                          engine::Quaternion rotation, engine::Transform& parent);
    // No parent, at the world pose.
    static engine::Transform* SpawnPrefab(std::string_view name, engine::Vector3 position,
                                          engine::Quaternion rotation);
    // A child of parent at its origin; the scale stays as the pool left it (a weapon in its slot).
    static engine::Transform* SpawnPrefab(std::string_view name, engine::Transform& parent);
    // No parent, at the world position, no rotation.
    static engine::Transform* SpawnPrefab(std::string_view name, engine::Vector3 position);

    // Back to the pool after delay seconds, or at once when delay is 0 or below.
    static void DespawnPrefab(engine::Transform& instance, float delay = 0);
};

}  // namespace game
