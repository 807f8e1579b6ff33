/*
 * Finds the active cameras and converts points between world, viewport and screen space. World and
 * screen points meet in viewport space, and the conversions rest on pixelRect, which scales the
 * viewport rectangle by the Screen size, and HalfExtents, which gives the size of the view. No
 * camera list is kept: each lookup walks the world's objects again.
 */
#include "engine/ui/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
const auto kReg = Reflect<Camera>("Camera")
                      .Base<Behaviour>()
                      .Field("orthographic", &Camera::orthographic)
                      .Field("orthographicSize", &Camera::orthographicSize)
                      .Field("fieldOfView", &Camera::fieldOfView)
                      .Field("nearClipPlane", &Camera::nearClipPlane)
                      .Field("farClipPlane", &Camera::farClipPlane)
                      .Field("depth", &Camera::depth)
                      .Field("cullingMask", &Camera::cullingMask);

// A point exactly on the camera plane has no perspective projection; nudging it keeps the result
// finite (and far off screen) instead of dividing by zero.
float SafeDepth(float z) {
    // Keeps the sign, so a point just behind the camera stays behind it.
    return std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
}

void CollectCameras(GameObject& go, std::vector<Camera*>& out) {
    // An inactive or dying object cuts off its whole subtree.
    if (!go.activeInHierarchy() || go.IsDestroying()) return;
    for (Camera* c : go.GetComponents<Camera>())
        if (c->enabled()) out.push_back(c);
    for (Transform* child : go.transform().children()) CollectCameras(child->gameObject(), out);
}
}  // namespace

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (GameObject* root : World::Current().RootObjects()) CollectCameras(*root, out);
    return out;
}

Camera* Camera::main() {
    // The first match in hierarchy order wins, parents before children; the depth field plays no
    // part.
    for (Camera* c : allCameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const Screen& s = GetWorld().Get<Screen>();
    return {rect.x * s.width, rect.y * s.height, rect.width * s.width, rect.height * s.height};
}

int Camera::pixelWidth() const {
    // Rounded, not truncated, so a width of 1919.9999 counts as 1920.
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents() const {
    // The field of view is halved because the tangent measures from the centre line: 60 degrees
    // gives tan 30 = 0.577 at distance 1.
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

// In perspective the half extents grow with depth. With both at 1, local (1, 0, 2) gives x = 0.5 +
// 0.5 * 1 / 2 = 0.75. Behind the camera the negative depth mirrors x and y, so check that the
// returned z is positive before using them.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    Vector2 half = HalfExtents();
    float sx = half.x, sy = half.y;
    if (!orthographic) {
        float z = SafeDepth(local.z);
        sx *= z;
        sy *= z;
    }
    return {0.5f + 0.5f * local.x / sx, 0.5f + 0.5f * local.y / sy, local.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // A viewport rectangle without width or height yields 0 on that axis instead of dividing by
    // zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Undoes WorldToViewportPoint: with half extents of 1, x 0.75 at depth 2 gives (1.5 - 1) * 1 * 2 =
// 1. In perspective a depth of 0 lands on the camera position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector2 half = HalfExtents();
    float x = (v.x * 2 - 1) * half.x, y = (v.y * 2 - 1) * half.y;
    if (!orthographic) {
        x *= v.z;
        y *= v.z;
    }
    return transform().position() + transform().rotation() * Vector3(x, y, v.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

CameraRay Camera::ViewportPointToRay(Vector2 v) const {
    const Transform& t = transform();
    Vector2 half = HalfExtents();
    float x = (v.x * 2 - 1) * half.x, y = (v.y * 2 - 1) * half.y;
    if (orthographic) return {t.position() + t.rotation() * Vector3(x, y, nearClipPlane), t.forward()};
    Vector3 dir = (t.rotation() * Vector3(x, y, 1)).Normalized();
    // Dividing by the cosine to forward starts the ray on the near plane, not at a fixed distance
    // from the camera: near 0.3 and cosine 0.5 give 0.6 along the ray.
    return {t.position() + dir * (nearClipPlane / Vector3::Dot(dir, t.forward())), dir};
}

CameraRay Camera::ScreenPointToRay(Vector2 s) const {
    Vector3 v = ScreenToViewportPoint({s.x, s.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

}  // namespace engine
