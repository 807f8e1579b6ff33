#pragma once
#include "engine/math/Color.h"

namespace engine {
class GameObject;
}

namespace engine::sdl {

// The main colour of the first renderer on the object or above it, when its material sets one (the
// game tints a unit's renderer by camp). Kept apart from the physics headers, whose Bounds would
// clash with the mesh data's own.
bool MaterialColor(const GameObject& object, Color& out);

}  // namespace engine::sdl
