/*
 * Turns screen points into points on a rectangle's plane and back. A ray from the camera through
 * the screen point is met with the plane; the world point found there is then taken into the
 * rectangle's local space, and the containment test compares that local point with the rectangle.
 * Each step builds on the one before, so a ray that misses the plane makes all of them return
 * false and leaves the output argument unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::RectTransformUtility {

bool ScreenToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                   Vector3& worldPoint) {
    rect.GetWorldCorners();  // brings the rectangle's pose up to date
    return ScreenToWorldPointInPlane(rect.transform(), screenPoint, camera, worldPoint);
}

bool ScreenToWorldPointInPlane(const Transform& t, Vector2 screenPoint, const Camera* camera,
                               Vector3& worldPoint) {
    // Without a camera the ray starts at the screen point itself, far back on the z axis, so
    // planes at moderately negative z still lie ahead of it.
    CameraRay ray = camera ? camera->ScreenPointToRay(screenPoint)
                           : CameraRay{{screenPoint.x, screenPoint.y, -100000.0f}, Vector3::Forward()};
    Vector3 normal = t.forward();
    float denom = Vector3::Dot(ray.direction, normal);
    // The absolute value lets a plane facing either way be hit; near zero the division below would
    // give a huge or undefined distance.
    if (std::fabs(denom) < 1e-6f) return false;
    float distance = Vector3::Dot(t.position() - ray.origin, normal) / denom;
    if (!std::isfinite(distance) || distance < 0) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool ScreenToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                   Vector2& localPoint) {
    Vector3 world;
    if (!ScreenToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect.transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    return ScreenToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace engine::RectTransformUtility
