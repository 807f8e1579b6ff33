#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

// A line from an origin along a unit direction.
struct CameraRay {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Projects the world onto the screen. It looks along its transform's forward (+Z), up is its +Y.
// Viewport points run 0..1 across its viewport rectangle with z the depth in front of the camera;
// screen points are pixels of the world's Screen, origin lower left.
class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the visible height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras draw in rising depth: higher is on top
    int cullingMask = -1;
    Rect rect{0, 0, 1, 1};  // viewport rectangle in normalised screen units

    // The first enabled camera tagged "MainCamera", or none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    CameraRay ScreenPointToRay(Vector2 screen) const;
    CameraRay ViewportPointToRay(Vector2 viewport) const;

private:
    // Half extents of the view at distance 1 (perspective) or absolute (orthographic).
    Vector2 HalfExtents() const;
};

}  // namespace engine
