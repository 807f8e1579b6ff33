#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class AudioSource;
class CanvasGroup;
class Graphic;
class Image;
class Material;
class Object;
class Transform;

// Makes tweens in the current world. Every tween starts on a later frame (see Tween.h); targets are
// held weakly, so a tween of a destroyed object or material ends without a sound.
namespace Tweens {

// Any value through a getter and a setter.
TweenHandle To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
               float duration);
TweenHandle To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, Vector2 end,
               float duration);
TweenHandle To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, Vector3 end,
               float duration);
TweenHandle To(std::function<Color()> getter, std::function<void(const Color&)> setter, Color end,
               float duration);
TweenHandle To(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
               Quaternion end, float duration);
// A value from `from` to `to`, handed to onValue at each step (no target).
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue);
// The callback once, delay seconds from now (unscaled: in real time, whatever the time scale).
TweenHandle DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);

TweenHandle Move(Transform& target, Vector3 end, float duration);
TweenHandle LocalMove(Transform& target, Vector3 end, float duration);
TweenHandle Rotate(Transform& target, Quaternion end, float duration);
TweenHandle LocalRotate(Transform& target, Quaternion end, float duration);
TweenHandle Scale(Transform& target, Vector3 end, float duration);
TweenHandle Fade(CanvasGroup& target, float end, float duration);
// The alpha of a graphic's colour (a floating text, an image).
TweenHandle Fade(Graphic& target, float end, float duration);
TweenHandle Color(Graphic& target, engine::Color end, float duration);
TweenHandle Fill(Image& target, float end, float duration);
TweenHandle Volume(AudioSource& target, float end, float duration);
TweenHandle MaterialColor(const std::shared_ptr<Material>& material, std::string_view property,
                          engine::Color end, float duration);
TweenHandle MaterialFloat(const std::shared_ptr<Material>& material, std::string_view property, float end,
                          float duration);

// Shakes the local position, linear unless set otherwise; see ShakeTween.
std::shared_ptr<ShakeTween> ShakePosition(Transform& target, float duration, Vector3 strength,
                                          int vibrato = 10, float randomness = 90, bool snapping = false,
                                          bool fadeOut = true);
// Moves through the waypoints; see PathTween.
std::shared_ptr<PathTween> Path(Transform& target, std::vector<Vector3> waypoints, float duration,
                                PathType type = PathType::Linear, int resolution = 10);

int Kill(std::string_view id, bool complete = false);
int Kill(int instanceId, bool complete = false);
int Kill(const Object& target, bool complete = false);
bool IsTweening(std::string_view id);

}  // namespace Tweens
}  // namespace engine
