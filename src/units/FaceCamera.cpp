/*
 * Copies the camera's view direction onto its object in LateUpdate; Awake settles the camera
 * first.
 */
#include "src/units/FaceCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Camera.h"

namespace game {
namespace {

const auto kReg =
    engine::Reflect<FaceCamera>("FaceCamera").Base<engine::Behaviour>().Field("Camera", &FaceCamera::Camera);

}  // namespace

void FaceCamera::Awake() {
    if (!Camera) Camera = engine::Camera::main();
}

void FaceCamera::LateUpdate() {
    engine::Camera* camera = Camera.Get();
    if (!camera) return;
    engine::Transform& self = transform();
    // A point one forward step from itself gives a parallel view, wherever the object stands.
    self.LookAt(self.position() + camera->transform().forward());
}

}  // namespace game
