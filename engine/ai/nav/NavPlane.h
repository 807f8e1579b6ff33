#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::nav {

// Agents move in the XZ plane: a plane point's x is world X and its y is world Z.
inline Vector2 To2D(Vector3 v) {
    return {v.x, v.z};
}
inline Vector3 To3D(Vector2 v, float elevation) {
    return {v.x, elevation, v.y};
}

}  // namespace engine::nav
