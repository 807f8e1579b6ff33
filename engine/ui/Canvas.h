#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A layer of UI. A root canvas lays out its own rectangle to cover the screen: in overlay mode one
// world unit is one pixel; in camera mode the canvas stands planeDistance in front of its camera and
// fills its view. With a reference resolution the canvas units scale with the screen, blending the
// width and height ratios by matchWidthOrHeight (0 width, 1 height), so layouts keep their proportions.
//
// Canvases draw (and take pointer events) in order: camera canvases by camera depth, then overlay
// canvases; within that by sortingOrder; within one canvas by hierarchy order. A nested canvas with
// overrideSorting starts its own layer.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    Vector2 referenceResolution;  // zero: a constant scale factor
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // used without a reference resolution

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The canvas whose sorting applies to this one (itself when it overrides or is the root).
    Canvas& sortingCanvas();
    float EffectiveScaleFactor() const;
    // The camera pointer events are seen through: the root's camera in camera mode, else none.
    Camera* EventCamera();
    RectTransform& rectTransform();
    // Places a root canvas over the screen; nothing for nested or world-space canvases.
    void UpdateLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
