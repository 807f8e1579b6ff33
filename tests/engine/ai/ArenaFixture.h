#pragma once

#include <cstdint>
#include <vector>

#include "engine/ai/nav/NavBuildInput.h"
#include "engine/ai/nav/NavMeshBuilder.h"

namespace engine::nav::test {

// A 20 x 20 m floor (top at y = 0) split by a wall along z from -6 to 6 at x = 0, and a walled
// pen in the corner x 3..9, z -9..-3 that nothing outside can reach.
inline NavBuildInput ArenaWithWall() {
    NavBuildInput input;
    input.Ground.push_back({{0, -0.5f, 0}, {10, 0.5f, 10}});
    input.Obstacles.push_back({{0, 1, 0}, {0.5f, 1, 6}});
    input.Obstacles.push_back({{6, 1, -3}, {3.5f, 1, 0.4f}});
    input.Obstacles.push_back({{6, 1, -9}, {3.5f, 1, 0.4f}});
    input.Obstacles.push_back({{3, 1, -6}, {0.4f, 1, 3.4f}});
    input.Obstacles.push_back({{9, 1, -6}, {0.4f, 1, 3.4f}});
    return input;
}

inline const std::vector<std::uint8_t>& ArenaBytes() {
    // Built once per test binary; the build is deterministic and the bytes are never changed.
    static const std::vector<std::uint8_t> bytes = BuildNavMesh(ArenaWithWall());
    return bytes;
}

}  // namespace engine::nav::test
