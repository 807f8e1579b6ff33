#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ai/nav/NavBuildInput.h"

namespace engine::nav {

// Builds the navmesh of `input` and returns it in the stored form that NavMesh::Load reads.
// Returns no bytes when the input gives no walkable surface or cannot be built; `error` (when
// given) then says why.
std::vector<std::uint8_t> BuildNavMesh(const NavBuildInput& input, std::string* error = nullptr);

}  // namespace engine::nav
