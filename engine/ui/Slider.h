#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SliderDirection.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A value within [minValue, maxValue]. Assigning value (or dragging the handle) clamps it, rounds it
// for wholeNumbers, and fires onValueChanged when it changes; the fill and handle follow the value.
class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return mValue; }
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void normalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

    static const void* Registration();

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& eventData);
    void UpdateVisuals();

    float mValue = 0;
};

}  // namespace engine
