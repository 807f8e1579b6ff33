/*
 * Keeps a value and a handle size, both between 0 and 1, and shows them by setting the handle's
 * anchors along the bar's direction. A press or drag is turned into a fraction of the track and
 * then into a value, while code that sets the value or size leads to the same redraw. Pointer
 * input is followed just while the bar is interactable.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

const void* Scrollbar::Registration() {
    static const auto reg = Reflect<Scrollbar>("Scrollbar")
                                .Base<Selectable>()
                                .Field("direction", &Scrollbar::direction)
                                .Field("numberOfSteps", &Scrollbar::numberOfSteps)
                                .Field("handleRect", &Scrollbar::handleRect)
                                .Field("value", &Scrollbar::mValue)
                                .Field("size", &Scrollbar::mSize)
                                .Field("onValueChanged", &Scrollbar::onValueChanged);
    return &reg;
}

namespace {
const void* kReg = Scrollbar::Registration();
}  // namespace

void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(std::isfinite(v) ? v : 0.0f);
    // Snaps to evenly spaced stops: with 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. Comparing
    // after the snap means a small drag within one stop raises no event.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    if (v == mValue) return;
    mValue = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(mValue);
}

void Scrollbar::size(float v) {
    mSize = Mathf::Clamp01(std::isfinite(v) ? v : 0.0f);
    UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) FollowPointer(eventData);
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) FollowPointer(eventData);
}

void Scrollbar::FollowPointer(const PointerEventData& eventData) {
    RectTransform* track = GetComponent<RectTransform>();
    Vector2 local;
    if (!track || !RectTransformUtility::ScreenToLocalPointInRectangle(*track, eventData.position,
                                                                       eventData.pressEventCamera, local))
        return;
    // The handle's centre follows the pointer, so its travel is the track less the handle.
    Rect r = track->rect();
    float t = NormalizedAlong(direction, r, local);
    float travel = 1 - mSize;
    // With a handle of 0.2, a pointer at 0.5 gives (0.5 - 0.1) / 0.8 = 0.5. A handle that fills
    // the track cannot travel, so the value is 0.
    value(travel > 0 ? (t - mSize / 2) / travel : 0);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    // Value 0.25 and size 0.2 put the handle at 0.2 to 0.4; a reversed bar mirrors that to 0.6 to
    // 0.8. The anchors across the bar keep their values.
    float lo = mValue * (1 - mSize);
    if (IsReversed(direction)) lo = 1 - lo - mSize;
    const bool vertical = IsVertical(direction);
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    (vertical ? min.y : min.x) = lo;
    (vertical ? max.y : max.x) = lo + mSize;
    handle->anchorMin(min);
    handle->anchorMax(max);
}

}  // namespace engine
