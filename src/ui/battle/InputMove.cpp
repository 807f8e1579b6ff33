/*
 * Feeds the move stick into InputHelper and turns the arrow with it. The arrow appears on the
 * first drag, not on the press, and a reset hides it and zeroes the vector.
 */
#include "src/ui/battle/InputMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "src/units/InputHelper.h"

namespace game {
namespace {
const auto kInputMove = engine::Reflect<InputMove>("InputMove").Base<InputBase>();
}  // namespace

// With x first, atan2 measures from up instead of from the right; the factor converts to degrees
// and flips the sign. (0, 1) gives 0, (1, 0) gives -90 and (-1, 0) gives 90.
float InputMove::ArrowAngle(engine::Vector2 c) {
    return std::atan2(c.x, c.y) * -57.29578f;
}

void InputMove::Awake() {
    InputBase::Awake();
    mArrow = engine::Ref<engine::RectTransform>(
        gameObject().GetComponent<engine::RectTransform>("Joystick/Arrow"));
}

void InputMove::OnPointerDown(engine::PointerEventData& eventData) {
    InputBase::OnPointerDown(eventData);
    InputHelper::DeltaMove({0, 0});
}

void InputMove::OnDrag(engine::PointerEventData& eventData) {
    InputBase::OnDrag(eventData);
    // Read after the base call has moved and clamped the knob.
    engine::Vector2 c = Coordinates();
    InputHelper::DeltaMove(c);
    if (engine::RectTransform* arrow = mArrow.Get()) {
        arrow->gameObject().SetActive(true);
        arrow->transform().localRotation(engine::Quaternion::Euler(0, 0, ArrowAngle(c)));
    }
}

void InputMove::ResetJoystick() {
    InputBase::ResetJoystick();
    if (engine::RectTransform* arrow = mArrow.Get()) arrow->gameObject().SetActive(false);
    InputHelper::DeltaMove({0, 0});
}

}  // namespace game
