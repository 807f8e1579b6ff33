#pragma once
#include "src/ui/battle/InputBase.h"

namespace game {

// The attack joystick: writes InputHelper's attack vector and its press flag (a press without an
// aim fires at a target the hero picks).
class InputAttack : public InputBase {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void ResetJoystick() override;
};

}  // namespace game
