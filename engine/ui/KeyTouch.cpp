/*
 * Turns key and mouse reports into finger events on the rectangles of enabled bindings. A key
 * press finds its binding, places a finger at the rectangle's screen centre and queues a pointer
 * down, then a move for a pad or an aimed key; the release queues the pointer up. The fingers are
 * stored by binding instance id, so one binding holds at most one finger. Disabling a binding
 * lifts its finger before the binding leaves the list.
 */
#include "engine/ui/KeyTouch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
const auto kKeyTouch = Reflect<KeyTouch>("KeyTouch")
                           .Base<Behaviour>()
                           .Field("Key", &KeyTouch::Key)
                           .Field("Aim", &KeyTouch::Aim)
                           .Field("Radius", &KeyTouch::Radius);

// A binding whose Key equals this string answers to each of its letters as a separate key.
constexpr std::string_view kPad = "WASD";

// The rectangle's centre on the screen and the radius in screen units.
bool Place(KeyTouch& binding, Vector2& centre, float& radius) {
    // The radius is measured by projecting a second point, Radius scaled units to the right of the
    // centre, so canvas scale and camera both count. Fails only when the object has no
    // RectTransform.
    auto* rect = binding.GetComponent<RectTransform>();
    if (!rect) return false;
    Canvas* canvas = binding.GetComponentInParent<Canvas>();
    Camera* camera = canvas ? canvas->rootCanvas().EventCamera() : nullptr;
    auto corners = rect->GetWorldCorners();
    Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    centre = RectTransformUtility::WorldToScreenPoint(camera, middle);
    Vector3 side =
        middle + binding.transform().right() * (binding.Radius * binding.transform().lossyScale().x);
    radius = Vector2::Distance(centre, RectTransformUtility::WorldToScreenPoint(camera, side));
    return true;
}
}  // namespace

void KeyTouch::OnEnable() {
    auto& bindings = GetWorld().Get<KeyTouches>().mBindings;
    bindings.emplace_back(this);
}

void KeyTouch::OnDisable() {
    // Looks the service up without relying on it being there. The finger is lifted first, and the
    // erase also drops references whose binding is gone.
    KeyTouches* touches = GetWorld().Find<KeyTouches>();
    if (!touches) return;
    touches->Release(GetWorld(), *this);
    std::erase_if(touches->mBindings, [this](const Ref<KeyTouch>& b) { return !b.Get() || b.Get() == this; });
}

// Searches from the last enabled binding back, so a newer one takes a key from an older one: a "W"
// binding enabled after a pad gets W, one enabled before it does not. Sets padKey when the key is
// one letter of a pad.
KeyTouch* KeyTouches::Find(std::string_view key, bool& padKey) const {
    padKey = false;
    for (auto it = mBindings.rbegin(); it != mBindings.rend(); ++it) {
        KeyTouch* binding = it->Get();
        if (!binding || !binding->isActiveAndEnabled()) continue;
        if (binding->Key == key) return binding;
        if (binding->Key == kPad && key.size() == 1 && kPad.find(key[0]) != std::string_view::npos) {
            padKey = true;
            return binding;
        }
    }
    return nullptr;
}

KeyTouches::Finger* KeyTouches::Held(const KeyTouch& binding) {
    auto it = mFingers.find(binding.GetInstanceID());
    return it == mFingers.end() ? nullptr : &it->second;
}

// Opposite keys cancel, and the result is normalized so a diagonal reaches no further than a
// straight push: W and D give (1, 1), then about (0.71, 0.71).
Vector2 KeyTouches::PadDirection(const std::vector<char>& held) {
    Vector2 d;
    for (char c : held) {
        if (c == 'W') d.y += 1;
        if (c == 'S') d.y -= 1;
        if (c == 'D') d.x += 1;
        if (c == 'A') d.x -= 1;
    }
    return d.Normalized();
}

// Only the mouse's direction counts, not its distance. On a 1920x1080 screen with the mouse at
// (1160, 540) the direction is (1, 0), so a finger centred at (300, 200) with radius 80 goes to
// (380, 200).
Vector2 KeyTouches::AimTarget(World& world, const Finger& finger) const {
    const Screen& screen = world.Get<Screen>();
    Vector2 toMouse = mMouse - Vector2(screen.width * 0.5f, screen.height * 0.5f);
    return finger.centre + toMouse.Normalized() * finger.radius;
}

void KeyTouches::Press(World& world, KeyTouch& binding, Finger& finger) {
    EventSystem& events = world.Get<EventSystem>();
    int id = kFirstPointer;
    auto taken = [&](int candidate) {
        if (events.IsPointerDown(candidate)) return true;
        // A down is only queued, so the event system may not report that id yet; the stored
        // fingers have to be checked too. The new finger is already among them, but its id is
        // still -1.
        for (const auto& [_, f] : mFingers)
            if (f.pointerId == candidate) return true;
        return false;
    };
    while (taken(id)) ++id;
    finger.binding = &binding;
    finger.pointerId = id;
    // MoveTo compares against this, so it must match the point of the queued down.
    finger.position = finger.centre;
    events.QueuePointerDown(id, finger.centre);
}

void KeyTouches::MoveTo(World& world, Finger& finger, Vector2 target) {
    if (target == finger.position) return;
    finger.position = target;
    world.Get<EventSystem>().QueuePointerMove(finger.pointerId, target);
}

void KeyTouches::Lift(World& world, int instanceId) {
    auto it = mFingers.find(instanceId);
    if (it == mFingers.end()) return;
    world.Get<EventSystem>().QueuePointerUp(it->second.pointerId, it->second.position);
    mFingers.erase(it);
}

// Returns true once a binding takes the key, even if its finger can't be placed. For a pad centred
// at (200, 200) with radius 100, W presses at the centre and moves to (200, 300); adding D moves
// the same finger to about (271, 271).
bool KeyTouches::KeyDown(World& world, std::string_view key) {
    bool padKey = false;
    KeyTouch* binding = Find(key, padKey);
    if (!binding) return false;
    Finger* finger = Held(*binding);
    if (padKey) {
        if (!finger) {
            Finger fresh;
            if (!Place(*binding, fresh.centre, fresh.radius)) return true;
            // Press must get the stored finger, not the local one, since it writes the pointer id
            // and position that later moves and the lift use.
            finger = &mFingers.emplace(binding->GetInstanceID(), fresh).first->second;
            Press(world, *binding, *finger);
        }
        // A repeated key down must not add the key twice, or PadDirection would count it twice and
        // tilt the direction.
        if (std::find(finger->held.begin(), finger->held.end(), key[0]) == finger->held.end())
            finger->held.push_back(key[0]);
        MoveTo(world, *finger, finger->centre + PadDirection(finger->held) * finger->radius);
        return true;
    }
    if (finger) return true;  // already held
    Finger fresh;
    if (!Place(*binding, fresh.centre, fresh.radius)) return true;
    finger = &mFingers.emplace(binding->GetInstanceID(), fresh).first->second;
    Press(world, *binding, *finger);
    if (binding->Aim) MoveTo(world, *finger, AimTarget(world, *finger));
    return true;
}

bool KeyTouches::KeyUp(World& world, std::string_view key) {
    bool padKey = false;
    KeyTouch* binding = Find(key, padKey);
    if (!binding) return false;
    Finger* finger = Held(*binding);
    // The key still belongs to the binding, so it is reported as taken although there is nothing
    // to lift.
    if (!finger) return true;
    if (padKey) {
        std::erase(finger->held, key[0]);
        // The pad's finger stays down until its last key is released; until then it turns toward
        // the keys still held.
        if (!finger->held.empty()) {
            MoveTo(world, *finger, finger->centre + PadDirection(finger->held) * finger->radius);
            return true;
        }
    }
    Lift(world, binding->GetInstanceID());
    return true;
}

void KeyTouches::MouseAt(World& world, Vector2 screenPoint) {
    // Kept even when no finger is down, because the next aimed press reads it.
    mMouse = screenPoint;
    for (auto& [_, finger] : mFingers) {
        KeyTouch* binding = finger.binding.Get();
        if (binding && binding->Aim) MoveTo(world, finger, AimTarget(world, finger));
    }
}

void KeyTouches::Release(World& world, KeyTouch& binding) {
    Lift(world, binding.GetInstanceID());
}

}  // namespace engine
