/*
 * Feeds the attack stick into InputHelper: a press zeroes the vector and raises the flag, a drag
 * writes the vector, and a reset clears both.
 */
#include "src/ui/battle/InputAttack.h"

#include "engine/core/Reflect.h"
#include "src/units/InputHelper.h"

namespace game {
namespace {
const auto kInputAttack = engine::Reflect<InputAttack>("InputAttack").Base<InputBase>();
}  // namespace

void InputAttack::OnPointerDown(engine::PointerEventData& eventData) {
    InputBase::OnPointerDown(eventData);
    InputHelper::DeltaAttack({0, 0});
    InputHelper::IsPointerDownAttack() = true;
}

void InputAttack::OnDrag(engine::PointerEventData& eventData) {
    InputBase::OnDrag(eventData);
    // Must follow the base call, which moves the knob that Coordinates reads.
    InputHelper::DeltaAttack(Coordinates());
}

void InputAttack::ResetJoystick() {
    InputBase::ResetJoystick();
    InputHelper::DeltaAttack({0, 0});
    InputHelper::IsPointerDownAttack() = false;
}

}  // namespace game
