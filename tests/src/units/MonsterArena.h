#pragma once
// A small battle floor for units in the current world: 20 x 20 m of ground (top at y = 0) with a
// wall along z from -6 to 6 at x = 0, as colliders for the bodies and as the world's navmesh.
#include <cstdint>
#include <vector>

#include "engine/ai/nav/NavBuildInput.h"
#include "engine/ai/nav/NavMeshBuilder.h"
#include "engine/ai/nav/NavigationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

namespace tumbleroo::test {

inline engine::nav::NavBuildInput WalledFloor() {
    engine::nav::NavBuildInput input;
    input.Ground.push_back({{0, -0.5f, 0}, {10, 0.5f, 10}});
    input.Obstacles.push_back({{0, 1, 0}, {0.5f, 1, 6}});
    return input;
}

inline void MakeWalledFloor() {
    static const std::vector<std::uint8_t> bytes = engine::nav::BuildNavMesh(WalledFloor());
    engine::World::Current().Get<engine::nav::NavigationService>().LoadNavMesh(bytes);
    for (const auto& box : WalledFloor().Ground) {
        auto& ground = engine::GameObject::Create("Ground");
        ground.layer(engine::LayerMask::NameToLayer("Ground"));
        ground.transform().position(box.Center);
        ground.AddComponent<engine::BoxCollider>().size(box.HalfExtents * 2);
    }
    for (const auto& box : WalledFloor().Obstacles) {
        auto& wall = engine::GameObject::Create("Wall");
        wall.layer(engine::LayerMask::NameToLayer("Obstruct"));
        wall.transform().position(box.Center);
        wall.AddComponent<engine::BoxCollider>().size(box.HalfExtents * 2);
    }
}

}  // namespace tumbleroo::test
