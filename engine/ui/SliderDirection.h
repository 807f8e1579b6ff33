#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// The way a slider or scroll bar grows from its minimum to its maximum.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// 0..1 along the direction for a local point of the track rectangle.
inline float NormalizedAlong(SliderDirection d, Rect track, Vector2 local) {
    bool vertical = d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
    float lo = vertical ? track.yMin() : track.xMin();
    float length = vertical ? track.height : track.width;
    float t = length > 0 ? ((vertical ? local.y : local.x) - lo) / length : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom ? 1 - t : t;
}

inline bool IsVertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
inline bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace engine
