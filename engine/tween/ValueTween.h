#pragma once
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

inline float Interpolate(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Color Interpolate(Color a, Color b, float t) {
    return a + (b - a) * t;
}
inline Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
    return Quaternion::Slerp(a, b, t);
}

// A value driven from its start to an end through a getter and a setter. The start is read on the
// first step unless From gave it; Incremental loops carry on from where the last loop ended.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), mGet(std::move(getter)), mSet(std::move(setter)), mEnd(end) {}

    void From(T start) {
        mFrom = start;
        mHasFrom = true;
    }

protected:
    void Begin() override { mStart = mHasFrom ? mFrom : (mGet ? mGet() : mEnd); }
    void Apply(float eased, int loop) override {
        if (!mSet) return;
        if constexpr (!std::is_same_v<T, Quaternion>) {
            if (loopType() == LoopType::Incremental) {
                mSet(Interpolate(mStart, mEnd, static_cast<float>(loop) + eased));
                return;
            }
        }
        mSet(Interpolate(mStart, mEnd, eased));
    }

private:
    Getter mGet;
    Setter mSet;
    T mEnd;
    T mStart{};
    T mFrom{};
    bool mHasFrom = false;
};

// A call after a delay, with an id like any tween (a delayed hide, a revive countdown).
class DelayedCall : public Tween {
public:
    DelayedCall() : Tween(0) {}

protected:
    void Apply(float, int) override {}
};

}  // namespace engine
