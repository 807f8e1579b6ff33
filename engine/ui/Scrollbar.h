#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SliderDirection.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A position 0..1 along a track with a handle of `size` (the visible fraction). Assigning value fires
// onValueChanged when it changes; a scroll view listens to it. numberOfSteps above 1 snaps the value.
class Scrollbar : public Selectable, public IDragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    int numberOfSteps = 0;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return mValue; }
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return mSize; }
    void size(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    static const void* Registration();

private:
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& eventData);
    void UpdateVisuals();

    float mValue = 0;
    float mSize = 0.2f;
};

}  // namespace engine
