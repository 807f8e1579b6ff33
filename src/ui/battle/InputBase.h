#pragma once
// An on-screen joystick: a base ("Joystick") that shows under the finger and a knob
// ("Joystick/Stick", anchored at the base's centre) that follows the drag within DragRadius. The
// stored setting "Joystick", read afresh at each press and reset, picks the dynamic joystick (0: the
// base jumps to the touch and hides on release) or the fixed one (1: it stays shown at rest). The
// kinds write their vector into InputHelper in the same call that moves the knob; nothing runs per
// frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace game {

class InputBase : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
public:
    int DragRadius = 100;  // the knob's travel, in its anchored units

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Back to rest, clearing this joystick's part of the shared state.
    virtual void ResetJoystick();
    // The knob's offset as a vector of length 0 to 1.
    virtual engine::Vector2 Coordinates();

protected:
    engine::Ref<engine::RectTransform> mJoystick;
    engine::Ref<engine::RectTransform> mStick;
    engine::Vector3 mGlobalTransform;  // the world point of the last press, on the base's plane
    engine::Vector3 mGlobalStickPos;   // the world point of the last drag
    engine::Vector3 mLastPos;          // the base at rest, before the first frame
};

// The knob's anchored offset over the radius, capped at length 1 (shared with the skill buttons).
engine::Vector2 StickCoordinates(engine::Vector2 anchored, int dragRadius);
// Moves the knob to the pointer on the pad's plane (kept where it was when the touch does not meet
// the plane), then clamps it to the circle of the radius. Answers whether the projection met it.
bool DragStick(engine::RectTransform& pad, engine::RectTransform& stick,
               const engine::PointerEventData& eventData, int dragRadius, engine::Vector3& stickPos);

}  // namespace game
