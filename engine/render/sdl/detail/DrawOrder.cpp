/*
 * Lists the graphics to draw in painting order. CollectGraphics() walks the hierarchy from each
 * root, Collect() filters the graphics and records their sort keys, and a sort then puts the
 * bottom one first. The camera chosen for a canvas decides both its layer and, through
 * DrawItem::ToScreen(), how its points are projected.
 */
#include "engine/render/sdl/detail/DrawOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::sdl {
namespace {

struct Keyed {
    DrawItem item;
    int overlay;
    float cameraDepth;
    int sortingOrder;
    int sequence;
};

// A world-space canvas uses its root's camera if that is active, otherwise the main camera. The
// result may be null, which Collect() treats as an overlay.
Camera* CanvasCamera(Canvas& canvas) {
    Canvas& root = canvas.rootCanvas();
    if (root.renderMode == RenderMode::WorldSpace) {
        Camera* cam = root.worldCamera.Get();
        return cam && cam->isActiveAndEnabled() ? cam : Camera::main();
    }
    return canvas.EventCamera();
}

void Collect(GameObject& go, int& sequence, std::vector<Keyed>& out) {
    // An inactive or dying object hides its whole subtree. The checks further down skip single
    // graphics, and children are still visited.
    if (!go.activeInHierarchy() || go.IsDestroying()) return;
    for (Graphic* g : go.GetComponents<Graphic>()) {
        // Numbers are handed out parent before child, so children paint over their parents when
        // the other keys tie.
        const int seq = sequence++;
        if (!g->isActiveAndEnabled()) continue;
        Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        Camera* cam = CanvasCamera(*canvas);
        // One mask bit per layer: layer 5 is tested with 32.
        if (cam && (cam->cullingMask & (1 << go.layer())) == 0) continue;
        out.push_back(
            {{g, canvas, cam}, cam ? 0 : 1, cam ? cam->depth : 0, canvas->sortingCanvas().sortingOrder, seq});
    }
    for (Transform* child : go.transform().children()) Collect(child->gameObject(), sequence, out);
}

}  // namespace

Vector3 DrawItem::ToScreen(Vector3 world) const {
    if (!camera) return {world.x, world.y, 1};
    return camera->WorldToScreenPoint(world);
}

std::vector<DrawItem> CollectGraphics(World& world) {
    std::vector<Keyed> found;
    int sequence = 0;
    for (GameObject* root : world.RootObjects()) Collect(*root, sequence, found);
    // An overlay canvas with sortingOrder 0 still lands above a camera canvas with sortingOrder
    // 10, because the overlay key is compared first.
    std::stable_sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) {
        if (a.overlay != b.overlay) return a.overlay < b.overlay;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.sequence < b.sequence;
    });
    std::vector<DrawItem> items;
    items.reserve(found.size());
    for (const Keyed& k : found) items.push_back(k.item);
    return items;
}

}  // namespace engine::sdl
