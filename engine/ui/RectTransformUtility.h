#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;
class Transform;

// Conversions between screen points and UI rectangles. `camera` is the camera the rectangle's canvas
// is seen through; none means an overlay canvas, where world units are screen pixels.
namespace RectTransformUtility {

// The point of the rectangle's plane under the screen point; false when the view ray runs parallel
// to the plane or meets it behind the camera.
bool ScreenToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                   Vector3& worldPoint);
// The same on the plane of a transform as it stands, without settling its layout first: for a
// rectangle about to be moved to the point, whose plane a layout would not change.
bool ScreenToWorldPointInPlane(const Transform& plane, Vector2 screenPoint, const Camera* camera,
                               Vector3& worldPoint);
// The same in the rectangle's local units (relative to its pivot).
bool ScreenToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                   Vector2& localPoint);
bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, const Camera* camera);
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

}  // namespace RectTransformUtility
}  // namespace engine
