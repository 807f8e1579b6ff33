/*
 * Canvases find each other by walking up the transform tree, and only a root canvas that is not in
 * world space computes its own rectangle. Enabling a canvas adds it to the world's LayoutQueue and
 * disabling removes it. UpdateLayout takes the scale from EffectiveScaleFactor and the camera from
 * EventCamera, then writes size, position, rotation and scale. Sorting and camera lookups from a
 * nested canvas climb to the ancestor that decides them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
const auto kReg = Reflect<Canvas>("Canvas")
                      .Base<Behaviour>()
                      .Field("renderMode", &Canvas::renderMode)
                      .Field("worldCamera", &Canvas::worldCamera)
                      .Field("planeDistance", &Canvas::planeDistance)
                      .Field("sortingOrder", &Canvas::sortingOrder)
                      .Field("overrideSorting", &Canvas::overrideSorting)
                      .Field("referenceResolution", &Canvas::referenceResolution)
                      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                      .Field("scaleFactor", &Canvas::scaleFactor);

Canvas* ParentCanvas(const Canvas& c) {
    // The search starts at the parent, because a search from the canvas's own object would find
    // the canvas itself and no canvas would ever count as root.
    Transform* parent = c.transform().parent();
    return parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

void Canvas::Awake() {
    rectTransform();
}

void Canvas::OnEnable() {
    GetWorld().Get<LayoutQueue>().Add(*this);
}

void Canvas::OnDisable() {
    GetWorld().Get<LayoutQueue>().Remove(*this);
}

RectTransform& Canvas::rectTransform() {
    if (auto* r = GetComponent<RectTransform>()) return *r;
    return gameObject().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(*c)) c = p;
    return *c;
}

Canvas& Canvas::sortingCanvas() {
    Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no canvas above it, so a nested canvas
    // without the override takes its ancestor's order.
    while (!c->overrideSorting) {
        Canvas* p = ParentCanvas(*c);
        if (!p) break;
        c = p;
    }
    return *c;
}

float Canvas::EffectiveScaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return scaleFactor > 0 ? scaleFactor : 1.0f;
    const Screen& s = GetWorld().Get<Screen>();
    if (s.width <= 0 || s.height <= 0) return 1;
    // Blend in log space so that a screen twice as wide and half as tall keeps scale 1 at match 0.5.
    float w = std::log2(s.width / referenceResolution.x);
    float h = std::log2(s.height / referenceResolution.y);
    // With a reference of 800x600 and a screen of 1600x600, w is 1 and h is 0; match 0 gives scale
    // 2, match 1 gives 1, and match 0.5 gives about 1.41.
    return std::pow(2.0f, w + (h - w) * Mathf::Clamp01(matchWidthOrHeight));
}

Camera* Canvas::EventCamera() {
    Canvas& root = rootCanvas();
    if (root.renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* cam = root.worldCamera.Get();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform& r = rectTransform();
    const Screen& s = GetWorld().Get<Screen>();
    const float scale = EffectiveScaleFactor();
    r.anchorMin(Vector2::Zero());
    r.anchorMax(Vector2::Zero());
    r.pivot({0.5f, 0.5f});
    Camera* cam = EventCamera();
    Transform& t = transform();
    // Camera mode also lands here when its camera is unset or disabled, so the canvas is then laid
    // out as an overlay.
    if (!cam) {
        // Size times scale gives back the screen: 1600x1200 pixels at scale 2 become 800x600
        // units, drawn at local scale 2.
        r.sizeDelta({s.width / scale, s.height / scale});
        t.localPosition({s.width * 0.5f, s.height * 0.5f, 0});
        t.localRotation(Quaternion::Identity());
        t.localScale({scale, scale, scale});
    } else {
        Rect px = cam->pixelRect();
        r.sizeDelta({px.width / scale, px.height / scale});
        const Transform& ct = cam->transform();
        float visibleHeight = cam->orthographic
                                  ? 2 * cam->orthographicSize
                                  : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // World size of one canvas unit. If 10 world units are visible over 1000 pixels at scale
        // 2, unit is 0.02, and the 500-unit height spans exactly those 10.
        float unit = px.height > 0 ? visibleHeight / px.height * scale : 1.0f;
        // The view's centre at the plane: the viewport may not be centred on the screen.
        t.position(cam->ViewportToWorldPoint({0.5f, 0.5f, planeDistance}));
        t.rotation(ct.rotation());
        t.localScale({unit, unit, unit});
    }
    Vector3 p = t.localPosition();
    // The pose was written straight to the transform, so the anchored position is brought in line
    // with it.
    r.anchoredPosition({p.x, p.y});
}

}  // namespace engine
