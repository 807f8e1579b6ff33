/*
 * Keeps a UI label over a point of a 3D model by projecting that point to the screen and back onto
 * the label's rectangle. Awake looks up the label's parts and Start settles the camera. Update
 * then moves the label, but only while Target, Owner and the camera are there.
 */
#include "src/ui/lobby/UnitNameShow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/core/KestrumTools.h"
#include "src/ui/framework/WindowRoot.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<UnitNameShow>("UnitNameShow")
                      .Base<engine::Behaviour>()
                      .Field("GameCamera", &UnitNameShow::GameCamera);
}  // namespace

void UnitNameShow::Awake() {
    mRectTransform = engine::Ref<engine::RectTransform>(gameObject().GetComponent<engine::RectTransform>());
    if (engine::Transform* root = transform().Find("Root"))
        mRoot = engine::Ref<engine::GameObject>(&root->gameObject());
    mTextName =
        engine::Ref<engine::Text>(KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/TextName"));
}

void UnitNameShow::Start() {
    // The battle camera, when a battle scene has one; the lobby's label gets its camera from the template.
    if (!GameCamera) GameCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void UnitNameShow::Update() {
    engine::Transform* target = Target.Get();
    engine::Camera* camera = GameCamera.Get();
    engine::RectTransform* rect = mRectTransform.Get();
    // When one of these is gone the label keeps its last place; it is not hidden here.
    if (!target || !camera || !Owner || !Owner->UnitInfo() || !rect) return;
    // Only x and y go on: the UI camera turns that screen point into a world point on the
    // rectangle's plane.
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->position());
    engine::Vector3 world;
    if (engine::RectTransformUtility::ScreenToWorldPointInRectangle(*rect, {screen.x, screen.y},
                                                                    WindowRoot::UICamera(), world)) {
        mPos = world;
        transform().position(world);
    }
}

void UnitNameShow::SetName(const std::string& text) {
    if (engine::Text* label = mTextName.Get()) label->text = text;
}

// Switches the Root child, not this object, so Update goes on placing a hidden label.
void UnitNameShow::SetActive(bool value) {
    if (engine::GameObject* root = mRoot.Get()) root->SetActive(value);
}

}  // namespace game
