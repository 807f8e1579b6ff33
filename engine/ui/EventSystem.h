#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Graphic;

// Routes pointers to the UI of one world (world.Get<EventSystem>()).
//
// A press goes to the topmost raycast target under the point: camera canvases by camera depth below
// overlay canvases, then by sortingOrder, then by hierarchy order (the last sibling is on top). A
// target under a canvas group that does not block raycasts is passed over; one outside its camera's
// culling mask is not drawn and so not hit. Each event goes to the first enabled component with the
// handler on the hit object or above it. Drag starts once a pointer has moved dragThreshold pixels
// from its press; click fires when the pointer is released over the object it pressed, unless a
// different object took the drag. Every pointer id is followed on its own, so several fingers can
// hold several controls; with multiTouchEnabled off only the first finger down counts.
//
// The platform queues input (Queue*) and it is handled in step 3 of the next frame, after canvases
// and layout groups are laid out; the direct forms act at once and are what the test helpers use.
class EventSystem : public WorldService {
public:
    bool multiTouchEnabled = true;
    float dragThreshold = 10;

    struct RaycastResult {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
        Camera* camera = nullptr;  // the canvas's event camera; none for overlay canvases
    };
    // Every raycast target under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // Typed text for the selected input field.
    void TypeText(std::string_view text);

    void QueuePointerDown(int pointerId, Vector2 position) {
        mQueue.push_back({Kind::Down, pointerId, position, {}});
    }
    void QueuePointerMove(int pointerId, Vector2 position) {
        mQueue.push_back({Kind::Move, pointerId, position, {}});
    }
    void QueuePointerUp(int pointerId, Vector2 position) {
        mQueue.push_back({Kind::Up, pointerId, position, {}});
    }
    void QueueText(std::string text) { mQueue.push_back({Kind::Text, 0, {}, std::move(text)}); }

    bool IsPointerDown(int pointerId) const { return mPointers.count(pointerId) > 0; }
    // The lowest pointer id not held down.
    int FreePointerId() const;
    GameObject* currentSelectedGameObject() const { return mSelected.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Lays out root canvases, content size fitters and layout groups, top down, and settles the pose
    // of every rectangle changed since the last pass (LayoutQueue).
    void RefreshLayout();

    void PointerEvents() override;

private:
    enum class Kind { Down, Move, Up, Text };
    struct Queued {
        Kind kind;
        int pointerId;
        Vector2 position;
        std::string text;
    };
    struct Pointer {
        Vector2 position;
        Vector2 pressPosition;
        Ref<GameObject> press;  // took the press (down handler, else click handler)
        Ref<GameObject> click;  // click handler at the press
        Ref<GameObject> drag;   // drag handler at the press
        Ref<Camera> pressCamera;
        Ref<GameObject> hit;
        bool dragging = false;
    };
    PointerEventData MakeData(int pointerId, const Pointer& p, Vector2 position, Vector2 delta) const;

    std::map<int, Pointer> mPointers;
    std::vector<Queued> mQueue;
    Ref<GameObject> mSelected;
};

}  // namespace engine
