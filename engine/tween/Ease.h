#pragma once

namespace engine {

// Easing curves. Unset stands for the default, kDefaultEase (OutQuad: quick start, soft landing),
// which is what a tween gets when its maker names none. Values are kept: templates store them as ints.
enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for t in 0..1: 0 at 0 and 1 at 1 (Back curves overshoot in between).
float Evaluate(Ease ease, float t);

}  // namespace engine
