#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class ModelViewControl;

// A UI surface that turns the main stage by dragging across it: each drag event turns the stage
// about its vertical axis by the pointer's horizontal movement, one degree per pixel, rightward
// turning it negatively.
class DragRotation : public engine::Behaviour, public engine::IDragHandler {
public:
    void Awake() override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    engine::Ref<ModelViewControl> mModelViewMainControl;
};

// Turns its Target by RotationSpeed degrees per unit of horizontal drag, the same way round.
class ModelViewDrag : public engine::Behaviour, public engine::IDragHandler {
public:
    engine::Ref<engine::Transform> Target;
    float RotationSpeed = 1;

    void OnDrag(engine::Vector2 delta);
    void OnDrag(engine::PointerEventData& eventData) override { OnDrag(eventData.delta); }
};

// new = yaw(-dx) x old
void TurnByDrag(engine::Transform& target, float dx);

}  // namespace game
