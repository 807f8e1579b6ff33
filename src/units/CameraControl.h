#pragma once
// The camera rig of a battle scene: it keeps a fixed offset from this client's hero and looks at it,
// and the hero's VISION glides that offset up and back. The scene places the camera on a child of
// the rig, so a shake of the camera adds to the follow without disturbing it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class CameraControl : public engine::Behaviour {
public:
    static constexpr const char* kTweenId = "ApplyCameraPosition";
    static constexpr float kGlideSeconds = 3;

    // The rig of the running scene; none once the scene is gone.
    static CameraControl* Instance();

    engine::Transform& Transform() { return transform(); }
    // None when the rig carries no camera.
    engine::Camera* Camera() const { return mCamera.Get(); }

    // The hero revived: the rig jumps to it.
    void OnRevive();
    // Glides the offset in 3 s to the scene's offset raised by vision and pulled back by as much.
    // The target always starts from the scene's offset, so the value is absolute.
    void ApplyCameraPosition(int vision);

    void Awake() override;
    void LateUpdate() override;

    engine::Vector3 CameraPosition;  // the offset from the hero, set on the scene object

private:
    // Follows the live hero; stays where it is without one.
    void Follow();

    engine::Ref<engine::Camera> mCamera;
    engine::Vector3 mCameraPosition;
    engine::Vector3 mPos;
};

}  // namespace game
