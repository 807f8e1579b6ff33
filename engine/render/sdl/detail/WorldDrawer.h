#pragma once
#include "engine/math/Color.h"

namespace engine {
class World;
}

namespace engine::sdl {

class Painter;
struct ScreenMapping;

// The colour a collider of that layer is drawn in (ground, walls, units, monsters, pickups, hit
// volumes ... each its own), when its renderer's material does not give one.
Color LayerColor(int layer);

// Draws the world as the main camera sees it, plainly: every enabled collider projected (boxes as
// their outline over their shadow, spheres as discs, capsules as rounded bars, meshes as their
// triangles), solid ones filled and triggers (hit volumes, pickups) as outlines only, far ones first,
// with an arrow along the facing of every body; debug shapes as outlines in their own colour.
// Nothing is drawn without a main camera.
class WorldDrawer {
public:
    explicit WorldDrawer(Painter& painter) : mPainter(painter) {}
    void Draw(World& world, const ScreenMapping& mapping);

private:
    Painter& mPainter;
};

}  // namespace engine::sdl
