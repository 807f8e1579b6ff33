/*
 * Runs the clock and life cycle of a tween, while subclasses supply the value through Begin and
 * Apply. Step is the per-frame path: it drops out if the tween has ended or lost its target, waits
 * for a later frame and the delay, begins once, then applies the eased value or completes. Kill
 * with complete takes a shortcut to the end through Finish. Both paths share mDone, which Step
 * checks again after callbacks because a callback may kill the tween.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FailureBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Frame times are sums of float steps; a due time reached up to this much late still counts as reached.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Negative, infinite or NaN durations become 0. Both clocks are recorded because SetUpdate may
// pick either one after construction.
Tween::Tween(float duration) : mDuration(std::isfinite(duration) && duration > 0 ? duration : 0) {
    World& w = World::Current();
    mCreatedScaled = w.Time().time;
    mCreatedUnscaled = w.Time().unscaledTime;
    mCreatedFrame = w.Time().frameCount;
}

Tween& Tween::SetId(std::string id) {
    mId = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    mTarget = const_cast<Object*>(&target);
    // Tells a tween that never had a target from one whose target is gone; both leave
    // mTarget.Get() null.
    mHasTarget = true;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    mEase = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    mDelay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    mLoops = loops == -1 ? -1 : (loops < 1 ? 1 : loops);
    mLoopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    mUnscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    mOnStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    mOnUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    mOnComplete = std::move(callback);
    return *this;
}

bool Tween::TargetGone() const {
    if (!mHasTarget) return false;
    Object* o = mTarget.Get();
    if (!o || o->IsDestroying()) return true;
    // Destroying an object marks its components only at the end of the frame; its tweens end now.
    auto* c = dynamic_cast<Component*>(o);
    return c && c->gameObject().IsDestroying();
}

void Tween::Call(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    // Callbacks are failure boundaries: the error is logged and the tween goes on.
    Contain(callback, [&](const char* error) {
        Log::Error("Tween: {0} callback of [{1}]: {2}", what, mId, error ? error : "unknown error");
    });
}

// A second call does nothing. If the target is already gone, even a completing kill just stops,
// without applying a value or running the callback.
void Tween::Kill(bool complete) {
    if (mDone) return;
    if (complete && !TargetGone()) {
        Finish(true);
        return;
    }
    mDone = true;
}

void Tween::Finish(bool runComplete) {
    // A tween killed before its first step has not read its start value yet, so Begin must run
    // before Apply. The start callback is not called here.
    if (!mStarted) {
        mStarted = true;
        Begin();
    }
    mDone = true;
    // An endless tween ends as if on its first loop. A Yoyo with 2 loops has last = 1, which is
    // odd, so it finishes back at its start value.
    int last = mLoops < 0 ? 0 : mLoops - 1;
    bool backwards = mLoopType == LoopType::Yoyo && last % 2 == 1;
    Apply(EaseAt(backwards ? 0.0f : 1.0f), last);
    mCompleted = true;
    if (runComplete) Call(mOnComplete, "complete");
}

bool Tween::Step(double now) {
    if (mDone) return true;
    if (TargetGone()) return mDone = true;
    World& w = World::Current();
    if (w.Time().frameCount <= mCreatedFrame) return false;
    // Made at 10 with a delay of 2, a tween is at position 0.5 when now is 12.5; a negative
    // position means it is still waiting.
    double position = now - (mUnscaled ? mCreatedUnscaled : mCreatedScaled) - mDelay;
    if (position + kTimeEpsilon < 0) return false;
    if (!mStarted) {
        mStarted = true;
        Begin();
        Call(mOnStart, "start");
        if (mDone) return true;
    }
    const bool endless = mLoops < 0;
    const double total = endless ? 0 : static_cast<double>(mDuration) * mLoops;
    if (!endless && position + kTimeEpsilon >= total) {
        // Set before the callbacks, so a Kill(true) made inside one returns at once instead of
        // completing the tween twice.
        mDone = true;
        int last = mLoops - 1;
        bool backwards = mLoopType == LoopType::Yoyo && last % 2 == 1;
        Apply(EaseAt(backwards ? 0.0f : 1.0f), last);
        Call(mOnUpdate, "update");
        mCompleted = true;
        Call(mOnComplete, "complete");
        return true;
    }
    if (mDuration <= 0) return false;  // an endless tween without length has nothing to show
    // With duration 1, position 2.25 is loop 2 at t = 0.25. Position 0.9999995 already counts as
    // loop 1, which makes t slightly negative, hence the clamp below.
    int loop = static_cast<int>(std::floor((position + kTimeEpsilon) / mDuration));
    double t = std::clamp((position - loop * static_cast<double>(mDuration)) / mDuration, 0.0, 1.0);
    // Mirrors time before easing, so the way back retraces the same curve: position 1.25 of
    // duration 1 becomes t = 0.75.
    if (mLoopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    Apply(EaseAt(static_cast<float>(t)), loop);
    Call(mOnUpdate, "update");
    return mDone;
}

}  // namespace engine
