/*
 * Turns linear progress into eased progress for a chosen curve. Evaluate clamps the input, then
 * builds most curves from a few "in" shapes: the out form flips the shape in both time and value,
 * and InOut joins a half-size copy to its mirror. Bounce works the other way round, with its out
 * form written directly and its in form derived from that. No state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Sets how deep the Back shape dips below 0: back(x) is negative while x is between 0 and kBack /
// (kBack + 1), about 0.63.
constexpr float kBack = 1.70158f;

// Four parabolas, each shifting t to the centre of its own arc. They join at 1 because n equals d
// * d: at t = 1 / d the first gives 1, and at 2 / d the second gives 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// In-out from an in curve: the in curve over the first half, its mirror over the second.
template <class F>
float InOut(F in, float t) {
    // The halves meet at 0.5 because in(1) is 1. With a square curve, t = 0.75 gives 1 - 0.5 * 0.5
    // / 2 = 0.875.
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    auto sine = [](float x) { return 1 - std::cos(x * Mathf::PI / 2); };
    auto power = [](int n) { return [n](float x) { return std::pow(x, static_cast<float>(n)); }; };
    // Without the zero case the curve would start at 2^-10, about 0.001, and out(expo) would stop
    // that far short of 1.
    auto expo = [](float x) { return x == 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); };
    auto back = [](float x) { return x * x * ((kBack + 1) * x - kBack); };
    auto bounce = [](float x) { return 1 - OutBounce(1 - x); };
    // Captures t by value, so it has to come after the clamp.
    auto out = [t](auto in) { return 1 - in(1 - t); };
    switch (ease == Ease::Unset ? kDefaultEase : ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return sine(t);
        case Ease::OutSine:
            return out(sine);
        case Ease::InOutSine:
            return InOut(sine, t);
        case Ease::InQuad:
            return power(2)(t);
        case Ease::OutQuad:
            return out(power(2));
        case Ease::InOutQuad:
            return InOut(power(2), t);
        case Ease::InCubic:
            return power(3)(t);
        case Ease::OutCubic:
            return out(power(3));
        case Ease::InOutCubic:
            return InOut(power(3), t);
        case Ease::InQuart:
            return power(4)(t);
        case Ease::OutQuart:
            return out(power(4));
        case Ease::InOutQuart:
            return InOut(power(4), t);
        case Ease::InExpo:
            return t >= 1 ? 1 : expo(t);
        case Ease::OutExpo:
            return t >= 1 ? 1 : out(expo);
        case Ease::InOutExpo:
            return t >= 1 ? 1 : InOut(expo, t);
        case Ease::InBack:
            return back(t);
        case Ease::OutBack:
            return out(back);
        case Ease::InOutBack:
            return InOut(back, t);
        case Ease::InBounce:
            return bounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(bounce, t);
    }
    // Reached by a value that matches no enumerator, such as an unknown stored int; it plays as
    // linear.
    return t;
}

}  // namespace engine
