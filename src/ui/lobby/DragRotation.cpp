/*
 * Turns horizontal drag distance into a yaw through one shared function. One component finds its
 * stage once in Awake, the other uses the Target it was given and scales the distance first.
 */
#include "src/ui/lobby/DragRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "src/ui/lobby/ModelViewControl.h"

namespace game {
namespace {
const auto kDrag = engine::Reflect<DragRotation>("DragRotation").Base<engine::Behaviour>();
const auto kViewDrag = engine::Reflect<ModelViewDrag>("ModelViewDrag")
                           .Base<engine::Behaviour>()
                           .Field("Target", &ModelViewDrag::Target)
                           .Field("RotationSpeed", &ModelViewDrag::RotationSpeed);
}  // namespace

void TurnByDrag(engine::Transform& target, float dx) {
    // The yaw stands on the left, so it turns about the parent's vertical axis even when the
    // target is tilted. A dx of 30 gives a yaw of -30 degrees.
    target.localRotation(engine::Quaternion::Euler(0, -dx, 0) * target.localRotation());
}

void DragRotation::Awake() {
    mModelViewMainControl = engine::Ref<ModelViewControl>(ModelViewControl::Find());
}

void DragRotation::OnDrag(engine::PointerEventData& eventData) {
    if (ModelViewControl* stage = mModelViewMainControl.Get())
        TurnByDrag(stage->transform(), eventData.delta.x);
}

void ModelViewDrag::OnDrag(engine::Vector2 delta) {
    if (engine::Transform* target = Target.Get()) TurnByDrag(*target, delta.x * RotationSpeed);
}

}  // namespace game
