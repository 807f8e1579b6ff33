#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

// What a TweenAnimation animates on its own object.
enum class TweenKind {
    LocalMove = 0,        // vector: local position
    Move = 1,             // vector: world position
    LocalRotate = 2,      // vector: local Euler angles in degrees
    Scale = 3,            // vector: local scale
    Fade = 4,             // float: canvas group alpha, else the graphic's colour alpha
    Color = 5,            // colour: the graphic's colour
    Fill = 6,             // float: image fill amount
    AnchoredPosition = 7  // vector (x, y): the rectangle's anchored position
};

// A tween set up in a template: it plays by itself when its object first wakes (autoPlay), and
// Restart replays it from its start: the `from` value when useFrom, else the value the object had
// when the animation first played. Restarting every animation of a window part is how tips and
// banners replay their appearance.
class TweenAnimation : public Behaviour {
public:
    TweenKind kind = TweenKind::Fade;
    bool useFrom = false;
    Vector3 fromVector, toVector;
    float fromFloat = 0, toFloat = 1;
    engine::Color fromColor, toColor;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Unset;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool unscaledTime = false;
    bool deactivateOnComplete = false;
    std::string id;

    void Restart();
    void Kill();
    bool IsPlaying() const { return mTween && mTween->IsActive(); }
    // Restarts every animation on the object and its active descendants.
    static void RestartAll(GameObject& root);

    void Awake() override;
    void OnDestroy() override;

private:
    void CaptureStart();
    void ApplyStart();

    TweenHandle mTween;
    bool mCaptured = false;
    TweenKind mCapturedKind = TweenKind::Fade;
    Vector3 mStartVector;
    float mStartFloat = 0;
    engine::Color mStartColor;
};

}  // namespace engine
