#pragma once
// The path the path tasks share through a tree variable: written by the path requests, walked by
// FacePath.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace game {

struct PathInfo {
    // None after a failed request; a fresh record holds an empty list.
    std::shared_ptr<std::vector<engine::Vector3>> VectorPath =
        std::make_shared<std::vector<engine::Vector3>>();
    int Waypoint = 0;  // index of the point the monster heads for
};

}  // namespace game
