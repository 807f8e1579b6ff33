#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A viewport over a larger content rectangle, dragged by the pointer and kept inside the viewport
// (no elastic overshoot or inertia, so a drag ends exactly where the finger stops). Normalized
// positions run 0..1: 0 is the left or bottom end of the content, 1 the right or top end. Linked
// scroll bars follow the content, and assigning a scroll bar's value scrolls the content.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UIEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition();
    void normalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void horizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void verticalNormalizedPosition(float value) { SetNormalized(1, value); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnEnable() override;
    void LateUpdate() override;

    static const void* Registration();

private:
    RectTransform* View();
    // Content bounds and view bounds in the view's local units.
    bool Bounds(Rect& contentBounds, Rect& viewBounds);
    void SetNormalized(int axis, float value);
    void MoveContent(Vector2 viewDelta);
    void Clamp();
    void UpdateScrollbars();
    void HookScrollbars();

    Vector2 mDragStartLocal;
    Vector3 mContentStart;
    bool mDragging = false;
    int mHookedHorizontal = 0;
    int mHookedVertical = 0;
};

}  // namespace engine
