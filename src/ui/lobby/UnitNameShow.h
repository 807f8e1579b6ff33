#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class Unit;

// A 2D name label on the HUD layer that follows a point of a 3D model, seen through GameCamera.
// It stops following as soon as its owner's model is gone.
class UnitNameShow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Camera> GameCamera;
    std::shared_ptr<Unit> Owner;

    void SetName(const std::string& text);
    void SetActive(bool value);
    const engine::Vector3& Position() const { return mPos; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> mRectTransform;
    engine::Ref<engine::GameObject> mRoot;
    engine::Ref<engine::Text> mTextName;
    engine::Vector3 mPos;
};

}  // namespace game
