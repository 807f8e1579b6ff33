#pragma once
// A shape that only shows: a box or a sphere of size 1 in its object's frame (scale it to size),
// drawn by the visible client as an outline. It has no physics; development views (a unit's
// bounds, an attack's volume) are made of it.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class DebugShapeKind : int { Box = 0, Sphere = 1 };

class DebugShape : public Behaviour {
public:
    DebugShapeKind shape = DebugShapeKind::Box;
    Color color{1, 1, 0, 1};
};

}  // namespace engine
