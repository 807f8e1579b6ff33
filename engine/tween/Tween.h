#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// One running animation of a value, owned by the world's TweenManager. Settings chain:
//   Tweens::Float(1, 0, 3, set)->SetId("ApplyCameraPosition").SetEase(Ease::InOutSine);
// Timing: a tween counts from the moment it is made, in game time (or unscaled time with
// SetUpdate(true)); it first changes its value on a later frame than the one it was made in, after
// its delay; it completes at the first frame at or after delay + duration x loops. Ids are strings;
// an instance id is written in decimal, so SetId(object id) and SetId("<id>") are the same id.
// A tween with a target ends quietly (no callbacks) once the target is destroyed.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetId(std::string id);
    Tween& SetId(int instanceId) { return SetId(std::to_string(instanceId)); }
    Tween& SetTarget(const Object& target);
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: how many times to play (-1 without end); below 1 other than -1 plays once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: unscaled time, unaffected by the time scale.
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    const std::string& id() const { return mId; }
    int targetId() const { return mTarget.InstanceId(); }
    float duration() const { return mDuration; }
    float delay() const { return mDelay; }
    Ease ease() const { return mEase; }
    bool unscaled() const { return mUnscaled; }
    // Neither completed nor killed.
    bool IsActive() const { return !mDone; }
    bool IsComplete() const { return mCompleted; }

    // Ends the tween; with complete, it first jumps to its end and runs its complete callback.
    void Kill(bool complete = false);

protected:
    explicit Tween(float duration);
    // Reads the start value; called on the tween's first step after its delay.
    virtual void Begin() {}
    // Sets the value for the eased fraction of the current loop.
    virtual void Apply(float eased, int loop) = 0;
    float EaseAt(float t) const { return Evaluate(mEase, t); }
    LoopType loopType() const { return mLoopType; }

private:
    friend class TweenManager;
    // One frame's step at `now` on the tween's clock; true once it has ended.
    bool Step(double now);
    void Finish(bool runComplete);
    bool TargetGone() const;
    void Call(const std::function<void()>& callback, const char* what);

    std::string mId;
    Ref<Object> mTarget;
    bool mHasTarget = false;
    float mDuration;
    float mDelay = 0;
    Ease mEase = Ease::Unset;
    int mLoops = 1;
    LoopType mLoopType = LoopType::Restart;
    bool mUnscaled = false;
    std::function<void()> mOnStart, mOnUpdate, mOnComplete;
    double mCreatedScaled = 0, mCreatedUnscaled = 0;
    long long mCreatedFrame = 0;
    bool mStarted = false;
    bool mDone = false;
    bool mCompleted = false;
};

using TweenHandle = std::shared_ptr<Tween>;

}  // namespace engine
