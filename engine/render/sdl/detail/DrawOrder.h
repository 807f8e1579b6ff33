#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Canvas;
class Graphic;
class World;
}  // namespace engine

namespace engine::sdl {

// One graphic to draw and how its canvas reaches the screen.
struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;  // none: overlay, one world unit per screen point

    // A world point of the graphic's canvas as a screen point (z: depth in front of the camera, 1 for
    // overlay canvases).
    Vector3 ToScreen(Vector3 world) const;
};

// Every visible graphic of the world, bottom first: camera canvases by camera depth under overlay
// canvases, then by the sorting canvas's sortingOrder, then hierarchy order (the order the event system
// finds pointer targets in, reversed). Inactive objects, disabled graphics and canvases, and objects a
// camera's culling mask leaves out are not listed.
std::vector<DrawItem> CollectGraphics(World& world);

}  // namespace engine::sdl
