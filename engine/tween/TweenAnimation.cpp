/*
 * Plays the tween described by a component's fields on its own object, and can replay it from the
 * same start. Restart does the work: it kills the running tween, settles the start value, writes
 * it to the object, then builds and configures a new tween for the chosen kind. Awake and
 * RestartAll both lead there. The steps share the stored start value and mTween, so their order
 * matters. Kinds that need a component the object lacks end up with no tween.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// The constant exists for its initialiser, which registers the fields and Restart under these
// names. The strings are separate from the member names, so renaming a member does not rename its
// registered entry.
const auto kReg = Reflect<TweenAnimation>("TweenAnimation")
                      .Base<Behaviour>()
                      .Field("kind", &TweenAnimation::kind)
                      .Field("useFrom", &TweenAnimation::useFrom)
                      .Field("fromVector", &TweenAnimation::fromVector)
                      .Field("toVector", &TweenAnimation::toVector)
                      .Field("fromFloat", &TweenAnimation::fromFloat)
                      .Field("toFloat", &TweenAnimation::toFloat)
                      .Field("fromColor", &TweenAnimation::fromColor)
                      .Field("toColor", &TweenAnimation::toColor)
                      .Field("duration", &TweenAnimation::duration)
                      .Field("delay", &TweenAnimation::delay)
                      .Field("ease", &TweenAnimation::ease)
                      .Field("loops", &TweenAnimation::loops)
                      .Field("loopType", &TweenAnimation::loopType)
                      .Field("autoPlay", &TweenAnimation::autoPlay)
                      .Field("unscaledTime", &TweenAnimation::unscaledTime)
                      .Field("deactivateOnComplete", &TweenAnimation::deactivateOnComplete)
                      .Field("id", &TweenAnimation::id)
                      .Method("Restart", &TweenAnimation::Restart);

// Goes depth first, an object's own animations before its children's. An inactive object cuts off
// its whole subtree. autoPlay is not consulted, so animations that do not start by themselves are
// started too.
void RestartTree(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (TweenAnimation* a : go.GetComponents<TweenAnimation>()) a->Restart();
    for (Transform* child : go.transform().children()) RestartTree(child->gameObject());
}
}  // namespace

void TweenAnimation::RestartAll(GameObject& root) {
    RestartTree(root);
}

void TweenAnimation::Awake() {
    if (autoPlay) Restart();
}

void TweenAnimation::OnDestroy() {
    // The tween's target is the transform or a graphic, not this component, so removing the
    // component alone would not make the tween end by itself.
    Kill();
}

// Kills without completing: the object stays at its current value and the complete callback does
// not run. Clearing mTween is what lets Restart tell afterwards whether a new tween was made.
void TweenAnimation::Kill() {
    if (mTween) mTween->Kill();
    mTween.reset();
}

void TweenAnimation::CaptureStart() {
    // Copied on each restart, so changes to the from fields take effect the next time the
    // animation plays.
    if (useFrom) {
        mStartVector = fromVector;
        mStartFloat = fromFloat;
        mStartColor = fromColor;
        return;
    }
    // The object's own value, taken once per kind: later restarts return to it.
    if (mCaptured && mCapturedKind == kind) return;
    // Reached on the first capture or after kind has changed. The kind is remembered because
    // several kinds share mStartVector: a scale kept from Scale would be meaningless as a position
    // for LocalMove.
    mCaptured = true;
    mCapturedKind = kind;
    Transform& t = transform();
    auto* group = GetComponent<CanvasGroup>();
    auto* graphic = GetComponent<Graphic>();
    auto* rect = GetComponent<RectTransform>();
    switch (kind) {
        case TweenKind::LocalMove:
            mStartVector = t.localPosition();
            break;
        case TweenKind::Move:
            mStartVector = t.position();
            break;
        case TweenKind::LocalRotate:
            mStartVector = t.localEulerAngles();
            break;
        case TweenKind::Scale:
            mStartVector = t.localScale();
            break;
        case TweenKind::AnchoredPosition:
            if (rect) mStartVector = {rect->anchoredPosition().x, rect->anchoredPosition().y, 0};
            break;
        case TweenKind::Fade:
            // A CanvasGroup takes precedence over a Graphic. ApplyStart and Restart choose in the
            // same order, and must, or the start would be read from one component and animated on
            // another.
            mStartFloat = group ? group->alpha() : graphic ? graphic->color.a : 1;
            break;
        case TweenKind::Color:
            mStartColor = graphic ? graphic->color : engine::Color::White();
            break;
        case TweenKind::Fill:
            if (auto* image = GetComponent<Image>()) mStartFloat = image->fillAmount();
            break;
    }
}

// Writes the start value at once, so the object already shows it during the delay and before the
// tween's first step. It also matters for the tweens that Restart creates with just an end value,
// which are given no start of their own.
void TweenAnimation::ApplyStart() {
    Transform& t = transform();
    auto* group = GetComponent<CanvasGroup>();
    auto* graphic = GetComponent<Graphic>();
    switch (kind) {
        case TweenKind::LocalMove:
            t.localPosition(mStartVector);
            break;
        case TweenKind::Move:
            t.position(mStartVector);
            break;
        case TweenKind::LocalRotate:
            t.localEulerAngles(mStartVector);
            break;
        case TweenKind::Scale:
            t.localScale(mStartVector);
            break;
        case TweenKind::AnchoredPosition:
            if (auto* rect = GetComponent<RectTransform>())
                rect->anchoredPosition({mStartVector.x, mStartVector.y});
            break;
        case TweenKind::Fade:
            if (group)
                group->alpha(mStartFloat);
            else if (graphic)
                graphic->color.a = mStartFloat;
            break;
        case TweenKind::Color:
            if (graphic) graphic->color = mStartColor;
            break;
        case TweenKind::Fill:
            if (auto* image = GetComponent<Image>()) image->fillAmount(mStartFloat);
            break;
    }
}

void TweenAnimation::Restart() {
    // Comes first so that the old tween cannot go on writing the same value alongside the new one.
    Kill();
    CaptureStart();
    ApplyStart();
    Transform& t = transform();
    auto* group = GetComponent<CanvasGroup>();
    auto* graphic = GetComponent<Graphic>();
    switch (kind) {
        case TweenKind::LocalMove:
            mTween = Tweens::LocalMove(t, toVector, duration);
            break;
        case TweenKind::Move:
            mTween = Tweens::Move(t, toVector, duration);
            break;
        case TweenKind::LocalRotate: {
            // Starts from the stored angles instead of reading them back from the transform,
            // because one rotation can be written as several sets of Euler angles and a read may
            // return a different set.
            Vector3 from = mStartVector, to = toVector;
            // The setter holds a Ref and tests it on each call, so it does nothing once the
            // transform is gone.
            Ref<Transform> ref(t);
            mTween = Tweens::To([from] { return from; },
                                [ref](const Vector3& e) {
                                    if (ref) ref->localEulerAngles(e);
                                },
                                to, duration);
            // Tweens::To receives just two functions and an end value, so the target has to be
            // named here for the tween to end with the transform.
            mTween->SetTarget(t);
            break;
        }
        case TweenKind::Scale:
            mTween = Tweens::Scale(t, toVector, duration);
            break;
        case TweenKind::AnchoredPosition: {
            auto* rect = GetComponent<RectTransform>();
            // Leaves mTween empty, as Kill has already cleared it.
            if (!rect) return;
            Ref<RectTransform> ref(rect);
            // The anchored position has two axes; CaptureStart stored it in a Vector3 with z at 0,
            // and z is dropped again here.
            Vector2 from{mStartVector.x, mStartVector.y};
            mTween = Tweens::To([from] { return from; },
                                [ref](const Vector2& p) {
                                    if (ref) ref->anchoredPosition(p);
                                },
                                Vector2{toVector.x, toVector.y}, duration);
            mTween->SetTarget(*rect);
            break;
        }
        case TweenKind::Fade:
            if (group)
                mTween = Tweens::Fade(*group, toFloat, duration);
            else if (graphic)
                mTween = Tweens::Fade(*graphic, toFloat, duration);
            break;
        case TweenKind::Color:
            if (graphic) mTween = Tweens::Color(*graphic, toColor, duration);
            break;
        case TweenKind::Fill:
            if (auto* image = GetComponent<Image>()) mTween = Tweens::Fill(*image, toFloat, duration);
            break;
    }
    // Empty when the kind's component is missing, for example Fade without a CanvasGroup or
    // Graphic, or Fill without an Image.
    if (!mTween) return;
    // Setting these after creation is early enough, because a tween does not act until a later
    // frame than the one it was made in.
    mTween->SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(unscaledTime);
    if (!id.empty()) mTween->SetId(id);
    if (deactivateOnComplete) {
        // Captures a Ref to the game object instead of this component, so the callback does not
        // depend on the component still existing. With loops at -1 the tween does not complete by
        // itself, and the object then stays active.
        Ref<GameObject> owner(gameObject());
        mTween->OnComplete([owner] {
            if (GameObject* go = owner.Get()) go->SetActive(false);
        });
    }
}

}  // namespace engine
