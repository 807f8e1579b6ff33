#pragma once

#include <vector>

#include "engine/ai/nav/NavPlane.h"

namespace engine::nav {

// A box of scenery, turned about the vertical axis by `YawDegrees`.
struct NavBox {
    Vector3 Center;
    Vector3 HalfExtents;
    float YawDegrees = 0;
};

// Voxel and agent parameters of a build. The defaults suit the battle arenas (units of about
// 0.5 m radius and 2 m height).
struct NavBuildSettings {
    float CellSize = 0.2f;
    float CellHeight = 0.1f;
    float AgentHeight = 2.0f;
    float AgentRadius = 0.5f;
    float AgentMaxClimb = 0.4f;
    float AgentMaxSlopeDegrees = 45.0f;
    float RegionMinSize = 8.0f;
    float RegionMergeSize = 20.0f;
    float EdgeMaxLength = 12.0f;
    float EdgeMaxError = 1.3f;
    float DetailSampleDistance = 6.0f;
    float DetailSampleMaxError = 1.0f;
};

// What a scene contributes to its navmesh: walkable ground as boxes (their tops are walked on) or
// as triangles (three points each, any winding; steep ones are not walkable), and obstacle boxes
// that no agent may enter.
struct NavBuildInput {
    std::vector<NavBox> Ground;
    std::vector<Vector3> GroundTriangles;
    std::vector<NavBox> Obstacles;
    NavBuildSettings Settings;
};

}  // namespace engine::nav
