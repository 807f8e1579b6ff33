/*
 * Scrolls a content rectangle behind a view by moving the content's transform. Bounds brings both
 * rectangles into the view's local units, and the normalized position, the clamping and the scroll
 * bar sizes are worked out from it. Dragging, scroll bars and direct assignment all end in
 * MoveContent, which updates the bars and then raises the change event. A drag works from the
 * state stored by OnBeginDrag, so it does nothing until that has succeeded.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

const void* ScrollRect::Registration() {
    static const auto reg = Reflect<ScrollRect>("ScrollRect")
                                .Base<Behaviour>()
                                .Field("content", &ScrollRect::content)
                                .Field("viewport", &ScrollRect::viewport)
                                .Field("horizontal", &ScrollRect::horizontal)
                                .Field("vertical", &ScrollRect::vertical)
                                .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
                                .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
                                .Field("onValueChanged", &ScrollRect::onValueChanged);
    return &reg;
}

namespace {
// Runs the registration while the program's statics are initialised, before anything asks for the
// type.
const void* kReg = ScrollRect::Registration();
}  // namespace

RectTransform* ScrollRect::View() {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// The content's corners are taken into view space and boxed, so a content that is scaled or
// rotated against the view still gets upright bounds. Returns false, leaving both outputs alone,
// when either rectangle is absent.
bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return false;
    auto corners = c->GetWorldCorners();
    Vector3 lo = view->transform().InverseTransformPoint(corners[0]), hi = lo;
    for (const Vector3& w : corners) {
        Vector3 p = view->transform().InverseTransformPoint(w);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    viewBounds = view->rect();
    return true;
}

Vector2 ScrollRect::normalizedPosition() {
    Rect c, v;
    if (!Bounds(c, v)) return {};
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        float hidden = cSize - vSize;
        // With a view from 0 to 100 and content from -50 to 250, 200 units are hidden and the
        // position is 50 / 200 = 0.25. Content that fits has nothing to scroll and reads 0, which
        // also avoids dividing by zero.
        return hidden > 0 ? Mathf::Clamp01((vMin - cMin) / hidden) : 0.0f;
    };
    return {axis(c.x, c.width, v.x, v.width), axis(c.y, c.height, v.y, v.height)};
}

void ScrollRect::normalizedPosition(Vector2 value) {
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
    Rect c, v;
    if (!Bounds(c, v)) return;
    float hidden = axis == 0 ? c.width - v.width : c.height - v.height;
    if (hidden <= 0) return;
    // The inverse of normalizedPosition: in the same example 0.25 puts the content's low edge at 0
    // - 0.25 * 200 = -50. The difference from its present edge is the move.
    float target = (axis == 0 ? v.x : v.y) - Mathf::Clamp01(value) * hidden;
    float delta = target - (axis == 0 ? c.x : c.y);
    MoveContent(axis == 0 ? Vector2(delta, 0) : Vector2(0, delta));
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c || (viewDelta.x == 0 && viewDelta.y == 0)) return;
    // Read before the move so that the event is raised just when the normalized position changes;
    // content that fits can move without one. The bars are updated first, so listeners find them
    // in step with the content.
    Vector2 before = normalizedPosition();
    Transform& t = c->transform();
    t.position(t.position() + view->transform().TransformVector({viewDelta.x, viewDelta.y, 0}));
    UpdateScrollbars();
    Vector2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollRect::Clamp() {
    Rect c, v;
    if (!Bounds(c, v)) return;
    auto offset = [](float cMin, float cMax, float vMin, float vMax) {
        // Content larger than the view may leave no gap at either end: with a view of 0 to 100,
        // content from 10 to 310 moves by -10. Smaller content is kept wholly inside: from -30 to
        // 20 it moves by 30.
        if (cMax - cMin > vMax - vMin) return cMin > vMin ? vMin - cMin : cMax < vMax ? vMax - cMax : 0.0f;
        return cMin < vMin ? vMin - cMin : cMax > vMax ? vMax - cMax : 0.0f;
    };
    MoveContent(
        {offset(c.xMin(), c.xMax(), v.xMin(), v.xMax()), offset(c.yMin(), c.yMax(), v.yMin(), v.yMax())});
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    // From the press, so that the movement before the drag threshold is not lost.
    mDragging = RectTransformUtility::ScreenToLocalPointInRectangle(
        *view, eventData.pressPosition, eventData.pressEventCamera, mDragStartLocal);
    // Called for its side effect: it settles the content's pose, so the position stored next is
    // current.
    c->GetWorldCorners();
    mContentStart = c->transform().position();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    Vector2 local;
    if (!mDragging || !view || !c ||
        !RectTransformUtility::ScreenToLocalPointInRectangle(*view, eventData.position,
                                                             eventData.pressEventCamera, local))
        return;
    // Measured from the start of the drag, not from the last event, so a pointer that overshot an
    // end must come back to that point before the content moves again.
    Vector2 offset = local - mDragStartLocal;
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    Vector3 target = mContentStart + view->transform().TransformVector({offset.x, offset.y, 0});
    Vector3 now = c->transform().position();
    // MoveContent takes view units while the target is a world position; subtracting two converted
    // points cancels the view's origin and leaves the plain step.
    Vector3 step =
        view->transform().InverseTransformPoint(target) - view->transform().InverseTransformPoint(now);
    MoveContent({step.x, step.y});
    Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    mDragging = false;
}

void ScrollRect::OnEnable() {
    HookScrollbars();
    UpdateScrollbars();
}

void ScrollRect::LateUpdate() {
    // Repeated each frame so that a bar assigned later is hooked, and a content resized or moved
    // by other code shows in the bars.
    HookScrollbars();
    UpdateScrollbars();
}

// The remembered instance id keeps a bar from getting a second listener on the next frame. The
// listener holds a Ref and tests it on each call instead of relying on a bare pointer to this
// object.
void ScrollRect::HookScrollbars() {
    Ref<ScrollRect> self(this);
    if (Scrollbar* h = horizontalScrollbar.Get(); h && h->GetInstanceID() != mHookedHorizontal) {
        mHookedHorizontal = h->GetInstanceID();
        h->onValueChanged.AddListener([self](float v) {
            if (ScrollRect* s = self.Get()) s->SetNormalized(0, v);
        });
    }
    if (Scrollbar* v = verticalScrollbar.Get(); v && v->GetInstanceID() != mHookedVertical) {
        mHookedVertical = v->GetInstanceID();
        v->onValueChanged.AddListener([self](float value) {
            if (ScrollRect* s = self.Get()) s->SetNormalized(1, value);
        });
    }
}

void ScrollRect::UpdateScrollbars() {
    Rect c, v;
    if (!Bounds(c, v)) return;
    Vector2 n = normalizedPosition();
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // The handle covers the visible share: a view of 100 over content of 300 gives a third,
        // and content without width fills the bar.
        h->size(c.width > 0 ? Mathf::Clamp01(v.width / c.width) : 1);
        // Written without notifying, because the bar's change event is hooked to SetNormalized and
        // would scroll the content in return.
        h->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* s = verticalScrollbar.Get()) {
        s->size(c.height > 0 ? Mathf::Clamp01(v.height / c.height) : 1);
        s->SetValueWithoutNotify(n.y);
    }
}

}  // namespace engine
