#pragma once

#include <string>
#include <vector>

#include "engine/ai/nav/NavPlane.h"

namespace engine::nav {

// Result of one path query. On success `VectorPath` runs from the start to the end (both
// included, snapped onto the mesh); on failure it is empty, `Error` is set and `ErrorText` says
// why. `StartPoint` and `EndPoint` are the points the path was asked for.
struct NavPath {
    std::vector<Vector3> VectorPath;
    Vector3 StartPoint;
    Vector3 EndPoint;
    bool Error = false;
    std::string ErrorText;
};

// Error texts of a failed query.
inline constexpr const char* kNoNavMeshText = "No navmesh loaded";
inline constexpr const char* kStartOffMeshText = "Start point is not on the navmesh";
inline constexpr const char* kEndOffMeshText = "End point is not on the navmesh";
inline constexpr const char* kNoPathText = "No path between the points";

struct NavPathOptions {
    // How far from the mesh (half sizes of a box) a start or end point may lie and still count.
    Vector3 SearchExtents{2.0f, 4.0f, 2.0f};
    // Corner-to-corner paths are as short as the geometry allows; path followers that advance by
    // a look-ahead distance want points at most this far apart. 0 keeps only the corners.
    float MaxSegmentLength = 0;
};

NavPath FailedPath(Vector3 start, Vector3 end, const char* text);

}  // namespace engine::nav
