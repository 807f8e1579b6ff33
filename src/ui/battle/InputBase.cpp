/*
 * Turns touches into the offset of a knob on a pad. A press shows and places the base, a drag
 * projects the pointer onto the base's plane and clamps the knob, and Coordinates converts the
 * knob's offset into a vector. Start, release and disabling all go through the virtual
 * ResetJoystick, so a derived stick that clears its output there is covered in each case.
 */
#include "src/ui/battle/InputBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/core/options/OptionsHelper.h"

namespace game {
namespace {
const auto kInputBase = engine::Reflect<InputBase>("InputBase")
                            .Base<engine::Behaviour>()
                            .Field("DragRadius", &InputBase::DragRadius);

bool Fixed() {
    return OptionsHelper::Joystick() != 0;
}
}  // namespace

// With a radius of 100, (30, 40) gives (0.3, 0.4), while (300, 400) lies outside and gives its
// direction, (0.6, 0.8). A radius of 0 or less also takes the second path, which avoids the
// division.
engine::Vector2 StickCoordinates(engine::Vector2 anchored, int dragRadius) {
    if (dragRadius > 0 && anchored.Magnitude() < static_cast<float>(dragRadius))
        return anchored / static_cast<float>(dragRadius);
    return anchored.Normalized();
}

bool DragStick(engine::RectTransform& pad, engine::RectTransform& stick,
               const engine::PointerEventData& eventData, int dragRadius, engine::Vector3& stickPos) {
    engine::Vector3 point;
    bool met = engine::RectTransformUtility::ScreenToWorldPointInRectangle(pad, eventData.position,
                                                                           eventData.pressEventCamera, point);
    if (met) {
        stickPos = point;
        stick.transform().position(point);
    }
    // Read back after the world position is set, because the radius is in anchored units. With a
    // radius of 100, (300, 400) is pulled in to (60, 80).
    engine::Vector2 anchored = stick.anchoredPosition();
    if (anchored.Magnitude() > static_cast<float>(dragRadius))
        stick.anchoredPosition(anchored.Normalized() * static_cast<float>(dragRadius));
    return met;
}

void InputBase::Awake() {
    mJoystick =
        engine::Ref<engine::RectTransform>(gameObject().GetComponent<engine::RectTransform>("Joystick"));
    mStick = engine::Ref<engine::RectTransform>(
        gameObject().GetComponent<engine::RectTransform>("Joystick/Stick"));
}

void InputBase::Start() {
    // Taken before the reset and before a press can move the base; the fixed joystick returns to
    // this point at each press.
    if (engine::RectTransform* joystick = mJoystick.Get()) mLastPos = joystick->transform().position();
    ResetJoystick();
}

void InputBase::OnDisable() {
    // A disable in mid-drag would otherwise leave the knob, and a derived stick's vector, at the
    // last drag.
    ResetJoystick();
}

void InputBase::OnPointerDown(engine::PointerEventData& eventData) {
    engine::RectTransform* joystick = mJoystick.Get();
    if (!joystick) return;
    joystick->gameObject().SetActive(true);
    engine::Vector3 target = mLastPos;
    if (!Fixed()) {
        // When the touch misses the plane, the base is already shown but stays where it was.
        if (!engine::RectTransformUtility::ScreenToWorldPointInRectangle(
                *joystick, eventData.position, eventData.pressEventCamera, mGlobalTransform))
            return;
        target = mGlobalTransform;
    }
    joystick->transform().position(target);
}

void InputBase::OnDrag(engine::PointerEventData& eventData) {
    engine::RectTransform* joystick = mJoystick.Get();
    engine::RectTransform* stick = mStick.Get();
    if (joystick && stick) DragStick(*joystick, *stick, eventData, DragRadius, mGlobalStickPos);
}

void InputBase::OnPointerUp(engine::PointerEventData&) {
    ResetJoystick();
}

void InputBase::ResetJoystick() {
    if (engine::RectTransform* stick = mStick.Get()) stick->transform().localPosition({0, 0, 0});
    if (engine::RectTransform* joystick = mJoystick.Get()) joystick->gameObject().SetActive(Fixed());
}

engine::Vector2 InputBase::Coordinates() {
    engine::RectTransform* stick = mStick.Get();
    return stick ? StickCoordinates(stick->anchoredPosition(), DragRadius) : engine::Vector2{};
}

}  // namespace game
