#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class GameObject;

// What a pointer handler learns about the pointer. Pointers are fingers (ids 0, 1, ...) or the mouse.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin lower left
    Vector2 delta;          // movement since the last event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    // The camera the pressed object's canvas is seen through; none for overlay canvases. Valid only
    // during the call, like every raw pointer.
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> pointerCurrentRaycast;  // the topmost raycast target under the pointer
    bool dragging = false;
};

// A component takes pointer events by deriving from these; the event system sends each event to the
// first component with the handler on the hit object or above it.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
