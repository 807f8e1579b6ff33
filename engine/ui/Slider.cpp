/*
 * Turns pointer positions and assigned numbers into one stored value and moves the fill and handle
 * to match. A press or drag is mapped to a fraction of the track, then to the value range, and
 * ends in Set, as assignments from code do. Set limits the value, updates the visuals and only
 * then fires the event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

const void* Slider::Registration() {
    static const auto reg = Reflect<Slider>("Slider")
                                .Base<Selectable>()
                                .Field("minValue", &Slider::minValue)
                                .Field("maxValue", &Slider::maxValue)
                                .Field("wholeNumbers", &Slider::wholeNumbers)
                                .Field("direction", &Slider::direction)
                                .Field("fillRect", &Slider::fillRect)
                                .Field("handleRect", &Slider::handleRect)
                                .Field("value", &Slider::mValue)
                                .Field("onValueChanged", &Slider::onValueChanged);
    return &reg;
}

namespace {
const void* kReg = Slider::Registration();
}  // namespace

float Slider::Clamped(float v) const {
    // NaN fails every comparison and would pass through a clamp, so non-finite input becomes
    // minValue first. The bounds may be given in reverse: with minValue 10 and maxValue 0, an
    // input of 12 gives 10.
    if (!std::isfinite(v)) v = minValue;
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    // Compared after clamping, so assigning 5 to a 0..1 slider already at 1 fires nothing.
    if (v == mValue) return;
    mValue = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(mValue);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : Mathf::InverseLerp(minValue, maxValue, mValue);
}

void Slider::normalizedValue(float t) {
    value(Mathf::Lerp(minValue, maxValue, t));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Reflection writes mValue directly and the bounds are public fields, so the stored value may
    // be out of range here. It is corrected without firing the event.
    mValue = Clamped(mValue);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) FollowPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) FollowPointer(eventData);
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    RectTransform* track = GetComponent<RectTransform>();
    Vector2 local;
    if (!track || !RectTransformUtility::ScreenToLocalPointInRectangle(*track, eventData.position,
                                                                       eventData.pressEventCamera, local))
        return;
    // On a track from x -100 to 100, a local x of 50 gives 0.75 left to right, or 0.25 right to
    // left; over a 0..10 range the first becomes 7.5, or 8 with wholeNumbers.
    normalizedValue(NormalizedAlong(direction, track->rect(), local));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = IsVertical(direction) ? 1 : 0;
    auto along = [axis](Vector2& v, float value) { (axis ? v.y : v.x) = value; };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // At t 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed. Anchors on the
        // other axis are written back unchanged.
        if (IsReversed(direction))
            along(lo, 1 - t), along(hi, 1);
        else
            along(lo, 0), along(hi, t);
        fill->anchorMin(lo);
        fill->anchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        float at = IsReversed(direction) ? 1 - t : t;
        along(lo, at), along(hi, at);
        handle->anchorMin(lo);
        handle->anchorMax(hi);
    }
}

}  // namespace engine
