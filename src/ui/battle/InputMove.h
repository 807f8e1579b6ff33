#pragma once
#include "src/ui/battle/InputBase.h"

namespace game {

// The move joystick: writes InputHelper's move vector and turns the arrow on its base
// ("Joystick/Arrow", art pointing up at rotation 0) toward the drag.
class InputMove : public InputBase {
public:
    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void ResetJoystick() override;

    // Degrees about the screen normal for the knob direction c: up is 0, clockwise toward +x.
    static float ArrowAngle(engine::Vector2 c);

private:
    engine::Ref<engine::RectTransform> mArrow;
};

}  // namespace game
