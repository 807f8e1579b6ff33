/*
 * Pointer input becomes handler calls in two stages: a raycast picks the top graphic, then a walk
 * up its parents finds the object that handles the event. PointerDown records the objects that
 * took the press, click and drag in mPointers, and PointerMove and PointerUp work from that
 * record, not from whatever lies under the pointer later. Handlers may change the scene or call
 * back into this class, so state is updated before a handler is called and looked up again
 * afterwards. Input for an id with no record is ignored.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// The sort keys are read once during collection, so the comparison needs no further walk through
// the scene.
struct Candidate {
    EventSystem::RaycastResult result;
    int overlay;  // 1 above every camera canvas
    float cameraDepth;
    int sortingOrder;
    int sequence;  // hierarchy (drawing) order
};

// Visits a parent before its children and siblings in order, so sequence grows in drawing order.
// An inactive or dying object cuts off its whole subtree.
void Collect(GameObject& go, Vector2 point, int& sequence, std::vector<Candidate>& out) {
    if (!go.activeInHierarchy() || go.IsDestroying()) return;
    for (Graphic* g : go.GetComponents<Graphic>()) {
        const int seq = sequence++;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled() || !CanvasGroup::AllowsRaycasts(go)) continue;
        Camera* cam = canvas->EventCamera();
        if (cam) {
            if (!cam->pixelRect().Contains(point)) continue;
            // The mask holds one bit per layer: an object on layer 5 needs bit 5, value 32, to be
            // hit.
            if ((cam->cullingMask & (1 << go.layer())) == 0) continue;
        }
        if (!g->Raycast(point, cam)) continue;
        out.push_back(
            {{&go, g, cam}, cam ? 0 : 1, cam ? cam->depth : 0, canvas->sortingCanvas().sortingOrder, seq});
    }
    for (Transform* child : go.transform().children()) Collect(child->gameObject(), point, sequence, out);
}

// The first enabled component with handler H on the object or above it.
template <class H>
GameObject* FindHandler(GameObject* start, H** handler = nullptr) {
    for (GameObject* go = start; go;
         go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        for (auto& c : go->components()) {
            H* h = dynamic_cast<H*>(c.get());
            if (!h) continue;
            // Disabled behaviours are passed over and the search goes on, first among the object's
            // other components and then in its parents.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            if (handler) *handler = h;
            return go;
        }
    }
    return nullptr;
}

// Handlers are failure boundaries: an escaped error is logged with the handler's class.
template <class H, class F>
void Send(GameObject* target, F&& call) {
    H* handler = nullptr;
    // The handler must be on the target itself. If it has been disabled since the target was
    // chosen, the event is dropped rather than passed to a parent.
    if (!target || target->IsDestroying() || FindHandler<H>(target, &handler) != target) return;
    try {
        call(*handler);
    } catch (const std::exception& e) {
        auto* r = dynamic_cast<Reflectable*>(handler);
        Log::Error("{0}: {1}", r ? TypeRegistry::NameOf(*r) : "EventSystem", e.what());
    }
}

}  // namespace

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(Vector2 point) {
    std::vector<Candidate> found;
    int sequence = 0;
    for (GameObject* root : World::Current().RootObjects()) Collect(*root, point, sequence, found);
    // Larger keys come first, the reverse of drawing order: of two overlay graphics with equal
    // sortingOrder and sequences 3 and 7, number 7 is on top.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.overlay != b.overlay) return a.overlay > b.overlay;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.sequence > b.sequence;
    });
    std::vector<RaycastResult> out;
    for (const Candidate& c : found) out.push_back(c.result);
    return out;
}

void EventSystem::RefreshLayout() {
    World::Current().Get<LayoutQueue>().Refresh();
}

int EventSystem::FreePointerId() const {
    // With ids 0 and 2 held, this returns 1.
    int id = 0;
    while (mPointers.count(id)) ++id;
    return id;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = mSelected.Get();
    if (old == object) return;
    // Stored before the callbacks, so a handler that asks for the selection sees the new object,
    // and selecting that object again returns at once.
    mSelected = object;
    if (old)
        for (Selectable* s : old->GetComponents<Selectable>()) s->OnDeselect();
    if (object)
        for (Selectable* s : object->GetComponents<Selectable>()) s->OnSelect();
}

PointerEventData EventSystem::MakeData(int pointerId, const Pointer& p, Vector2 position,
                                       Vector2 delta) const {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.delta = delta;
    data.pressPosition = p.pressPosition;
    // Both cameras are the one from the press, so a drag keeps its coordinate frame even when it
    // passes over another canvas.
    data.pressEventCamera = p.pressCamera.Get();
    data.enterEventCamera = p.pressCamera.Get();
    data.pointerPress = p.press;
    data.pointerCurrentRaycast = p.hit;
    data.dragging = p.dragging;
    return data;
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    // A second down for a held id first ends the old press at its last position. This comes before
    // the single-touch test, which would otherwise count the id against itself.
    if (mPointers.count(pointerId)) PointerUp(pointerId, mPointers[pointerId].position);
    if (!multiTouchEnabled && !mPointers.empty()) return;
    RefreshLayout();
    auto hits = RaycastAll(position);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    Pointer p;
    p.position = p.pressPosition = position;
    p.hit = top;
    if (!hits.empty()) p.pressCamera = hits.front().camera;

    GameObject* selectable = FindHandler<Selectable>(top);
    // A press on empty space, or on something without a selectable, passes null and clears the
    // selection.
    SetSelectedGameObject(selectable);
    GameObject* down = FindHandler<IPointerDownHandler>(top);
    p.click = FindHandler<IPointerClickHandler>(top);
    // Without a down handler the click handler's object counts as pressed, so it can still receive
    // the pointer-up.
    p.press = down ? down : p.click.Get();
    p.drag = FindHandler<IDragHandler>(top);
    // Recorded before the down handler runs, so the handler already sees this pointer as held.
    mPointers[pointerId] = p;
    PointerEventData data = MakeData(pointerId, p, position, {});
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    auto it = mPointers.find(pointerId);
    if (it == mPointers.end()) return;
    Vector2 delta = position - it->second.position;
    it->second.position = position;
    // Without a drag handler at the press, a move only updates the stored position.
    if (!it->second.drag) return;
    // The distance is measured from the press, not from the last move: from (0,0) to (6,8) is 10
    // and just starts a drag at the default threshold.
    if (!it->second.dragging && (position - it->second.pressPosition).Magnitude() >= dragThreshold) {
        it->second.dragging = true;
        PointerEventData begin = MakeData(pointerId, it->second, position, delta);
        // A drag taken by another object (a list under a button) ends the press without a click.
        if (it->second.press.Get() != it->second.drag.Get()) {
            GameObject* press = it->second.press.Get();
            // Cleared before the call, so the later release sends this object neither a second
            // pointer-up nor a click.
            it->second.press = nullptr;
            it->second.click = nullptr;
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(begin); });
        }
        Send<IBeginDragHandler>(FindHandler<IBeginDragHandler>(it->second.drag.Get()),
                                [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    }
    // The handlers above may have released this pointer and erased its entry, which would leave
    // the iterator invalid.
    it = mPointers.find(pointerId);
    if (it == mPointers.end() || !it->second.dragging) return;
    PointerEventData data = MakeData(pointerId, it->second, position, delta);
    Send<IDragHandler>(it->second.drag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
    auto it = mPointers.find(pointerId);
    if (it == mPointers.end()) return;
    // A release at a new position is first handled as a move, so a drag can still start or receive
    // its last step.
    if (!(it->second.position == position)) PointerMove(pointerId, position);
    it = mPointers.find(pointerId);
    if (it == mPointers.end()) return;
    Pointer p = it->second;
    // The record is copied and erased before any handler runs, so handlers see the pointer as up
    // and may press the same id again.
    mPointers.erase(it);
    auto hits = RaycastAll(position);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    p.hit = top;
    PointerEventData data = MakeData(pointerId, p, position, {});
    Send<IPointerUpHandler>(p.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* click = p.click.Get();
    // Compares handlers, not hit graphics: pressing a button's label and releasing over its icon
    // still clicks when both lead to the same handler.
    if (click && FindHandler<IPointerClickHandler>(top) == click)
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (p.dragging)
        Send<IEndDragHandler>(FindHandler<IEndDragHandler>(p.drag.Get()),
                              [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

void EventSystem::TypeText(std::string_view text) {
    GameObject* selected = mSelected.Get();
    if (!selected) return;
    if (auto* field = selected->GetComponent<InputField>()) field->ProcessTyped(text);
}

void EventSystem::PointerEvents() {
    RefreshLayout();
    std::vector<Queued> queue;
    // Swapping empties the queue first, so input queued by a handler waits for the next call and
    // does not disturb this loop.
    queue.swap(mQueue);
    for (const Queued& q : queue) {
        switch (q.kind) {
            case Kind::Down:
                PointerDown(q.pointerId, q.position);
                break;
            case Kind::Move:
                PointerMove(q.pointerId, q.position);
                break;
            case Kind::Up:
                PointerUp(q.pointerId, q.position);
                break;
            case Kind::Text:
                TypeText(q.text);
                break;
        }
    }
}

}  // namespace engine
