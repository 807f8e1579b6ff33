/*
 * Builds tweens from getter and setter pairs and hands them to the current world's TweenManager,
 * which steps them until they end. Component tweens go through Of, which holds the component by a
 * Ref and records it as the tween's target; material tweens hold a weak_ptr instead. Nothing is
 * read or written here at the time of the call: ValueTween reads its start when it begins.
 */
#include "engine/tween/Tweens.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::Tweens {
namespace {

// Looked up on each call, so a tween joins whichever world is current when it is made.
TweenManager& Manager() {
    return World::Current().Get<TweenManager>();
}

template <class T>
TweenHandle Make(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration) {
    // Adding to the manager is what makes the tween run, and the handle comes back so the caller
    // can go on configuring it.
    return Manager().Add(
        std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

// A tween of a component's value that ends with the component.
template <class C, class T, class Get, class Set>
TweenHandle Of(C& target, T end, float duration, Get get, Set set) {
    // The lambdas capture this Ref, not the reference, because they run on later frames when the
    // component may be gone. The getter then yields T{} and the setter writes nothing.
    Ref<C> ref(target);
    TweenHandle t = Make<T>([ref, get]() -> T { return ref ? get(*ref.Get()) : T{}; },
                            [ref, set](const T& v) {
                                if (C* c = ref.Get()) set(*c, v);
                            },
                            end, duration);
    // The target is the component, not its game object. TweenManager::KillTarget still finds it
    // from the game object because it gathers the component ids too.
    t->SetTarget(target);
    return t;
}

}  // namespace

// The To overloads set no target, so whatever the two functions capture must outlive the tween or
// be checked inside them.
TweenHandle To(std::function<float()> g, std::function<void(const float&)> s, float end, float d) {
    return Make<float>(g, s, end, d);
}
TweenHandle To(std::function<Vector2()> g, std::function<void(const Vector2&)> s, Vector2 end, float d) {
    return Make<Vector2>(g, s, end, d);
}
TweenHandle To(std::function<Vector3()> g, std::function<void(const Vector3&)> s, Vector3 end, float d) {
    return Make<Vector3>(g, s, end, d);
}
TweenHandle To(std::function<engine::Color()> g, std::function<void(const engine::Color&)> s,
               engine::Color end, float d) {
    return Make<engine::Color>(g, s, end, d);
}
TweenHandle To(std::function<Quaternion()> g, std::function<void(const Quaternion&)> s, Quaternion end,
               float d) {
    return Make<Quaternion>(g, s, end, d);
}

// The null getter is never called, because From makes Begin take the given start. From 0 to 10, an
// eased value of 0.25 hands 2.5 to onValue.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue) {
    auto t = std::make_shared<ValueTween<float>>(
        nullptr,
        [onValue](const float& v) {
            if (onValue) onValue(v);
        },
        to, duration);
    t->From(from);
    return Manager().Add(t);
}

TweenHandle DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    // A tween of zero duration whose Apply does nothing: the delay is the whole wait and the
    // completion callback is the work. Killing it earlier drops the callback unless complete is
    // passed. The class needs its engine:: prefix because this function has the same name.
    auto t = std::make_shared<engine::DelayedCall>();
    t->SetDelay(delay).SetUpdate(unscaled).OnComplete(std::move(callback));
    return Manager().Add(t);
}

TweenHandle Move(Transform& target, Vector3 end, float duration) {
    return Of(
        target, end, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.position(v); });
}

TweenHandle LocalMove(Transform& target, Vector3 end, float duration) {
    return Of(
        target, end, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.localPosition(v); });
}

// Quaternions go through Slerp, and ValueTween leaves them out of Incremental looping, so such a
// loop repeats the same arc.
TweenHandle Rotate(Transform& target, Quaternion end, float duration) {
    return Of(
        target, end, duration, [](Transform& t) { return t.rotation(); },
        [](Transform& t, Quaternion q) { t.rotation(q); });
}

TweenHandle LocalRotate(Transform& target, Quaternion end, float duration) {
    return Of(
        target, end, duration, [](Transform& t) { return t.localRotation(); },
        [](Transform& t, Quaternion q) { t.localRotation(q); });
}

TweenHandle Scale(Transform& target, Vector3 end, float duration) {
    return Of(
        target, end, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.localScale(v); });
}

TweenHandle Fade(CanvasGroup& target, float end, float duration) {
    return Of(
        target, end, duration, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float v) { g.alpha(v); });
}

// Touches only the alpha, so a change of the other channels while it runs is kept.
TweenHandle Fade(Graphic& target, float end, float duration) {
    return Of(
        target, end, duration, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, float v) { g.color.a = v; });
}

// Writes all four channels at each step, alpha included. Beside a running Fade of the same
// graphic, the tween added later is stepped later and its alpha stands.
TweenHandle Color(Graphic& target, engine::Color end, float duration) {
    return Of(
        target, end, duration, [](Graphic& g) { return g.color; },
        [](Graphic& g, engine::Color c) { g.color = c; });
}

TweenHandle Fill(Image& target, float end, float duration) {
    return Of(
        target, end, duration, [](Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.fillAmount(v); });
}

TweenHandle Volume(AudioSource& target, float end, float duration) {
    return Of(
        target, end, duration, [](AudioSource& s) { return s.volume(); },
        [](AudioSource& s, float v) { s.volume(v); });
}

// No target is set, so this tween can be ended through its handle or an id, but not by object.
TweenHandle MaterialColor(const std::shared_ptr<Material>& material, std::string_view property,
                          engine::Color end, float duration) {
    std::weak_ptr<Material> weak = material;
    // Copied because the view's text may be gone by the time the tween first steps.
    std::string name(property);
    return Make<engine::Color>(
        [weak, name] {
            auto m = weak.lock();
            // White is only a filler for a material that no longer exists; the setter then writes
            // nothing.
            return m ? m->GetColor(name) : engine::Color::White();
        },
        [weak, name](const engine::Color& c) {
            if (auto m = weak.lock()) m->SetColor(name, c);
        },
        end, duration);
}

TweenHandle MaterialFloat(const std::shared_ptr<Material>& material, std::string_view property, float end,
                          float duration) {
    std::weak_ptr<Material> weak = material;
    std::string name(property);
    return Make<float>(
        [weak, name] {
            auto m = weak.lock();
            return m ? m->GetFloat(name) : 0.0f;
        },
        [weak, name](const float& v) {
            if (auto m = weak.lock()) m->SetFloat(name, v);
        },
        end, duration);
}

// The linear ease is set before returning, so a caller can still replace it on the returned tween.
std::shared_ptr<ShakeTween> ShakePosition(Transform& target, float duration, Vector3 strength, int vibrato,
                                          float randomness, bool snapping, bool fadeOut) {
    auto t = std::make_shared<ShakeTween>(target, duration, strength, vibrato, randomness, snapping, fadeOut,
                                          World::Current().Get<Random>());
    t->SetEase(Ease::Linear);
    Manager().Add(t);
    return t;
}

// Takes the waypoints by value and moves them on, so the caller's list can change afterwards
// without effect.
std::shared_ptr<PathTween> Path(Transform& target, std::vector<Vector3> waypoints, float duration,
                                PathType type, int resolution) {
    auto t = std::make_shared<PathTween>(target, std::move(waypoints), duration, type, resolution);
    Manager().Add(t);
    return t;
}

int Kill(std::string_view id, bool complete) {
    return Manager().Kill(id, complete);
}
// The number is matched as text against tween ids: 42 ends tweens whose id is "42", not those that
// target object 42. The Object overload does the latter.
int Kill(int instanceId, bool complete) {
    return Manager().Kill(instanceId, complete);
}
int Kill(const Object& target, bool complete) {
    return Manager().KillTarget(target, complete);
}
bool IsTweening(std::string_view id) {
    return Manager().IsTweening(id);
}

}  // namespace engine::Tweens
