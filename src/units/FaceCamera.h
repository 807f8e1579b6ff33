#pragma once
// A billboard: after every frame update the object looks the way the camera looks, so its face is
// always toward the screen (labels over units).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class FaceCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> Camera;  // set on the object, or the scene's main camera

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
