// Stand-in: the three aim indicators, placed, tinted and shown, without their meshes.
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "src/combat/AcrLine.h"
#include "src/combat/AcrMesh.h"
#include "src/combat/AcrSkill.h"

namespace game {
namespace {

const auto kLine = engine::Reflect<AcrLine>("AcrLine").Base<engine::Behaviour>();
const auto kSkill = engine::Reflect<AcrSkill>("AcrSkill").Base<engine::Behaviour>();
const auto kMesh = engine::Reflect<AcrMesh>("AcrMesh").Base<engine::Behaviour>();

// The speed that lands a shot at that elevation distance ahead, and its launch velocity.
engine::Vector3 Launch(engine::Transform& at, float angleDegree, float distance, float& speed) {
    // Inverts the range formula for a shot that lands at its launch height, distance = speed
    // squared * sin(2a) / g; gravity's y is negative, hence the minus sign. With gravity -9.81, 45
    // degrees and distance 10 the speed is sqrt(98.1), about 9.9, split into about 7 up and 7
    // forward. The angle must lie strictly between 0 and 90 degrees, or sin(2a) gives no usable
    // divisor.
    const float a = angleDegree * std::numbers::pi_v<float> / 180;
    speed = std::sqrt(-engine::Physics::gravity().y * distance / std::sin(2 * a));
    // Built in local axes, y up and z forward, so the transform must already have its aiming
    // rotation.
    return at.TransformDirection({0, speed * std::sin(a), speed * std::cos(a)});
}

// The tint of the indicator's own material, when it has one.
void Tint(engine::Behaviour& indicator, engine::Color color) {
    // Without a renderer or a material the colour is dropped silently.
    if (auto* renderer = indicator.GetComponent<engine::MeshRenderer>())
        if (auto material = renderer->material()) material->SetColor("_TintColor", color);
}

// The pose is set before activation, so the indicator does not appear at its previous place.
void Place(engine::Behaviour& indicator, engine::Vector3 position, engine::Quaternion rotation) {
    indicator.transform().position(position);
    indicator.transform().rotation(rotation);
    indicator.gameObject().SetActive(true);
}

}  // namespace

AcrLine* AcrLine::Instance() {
    return engine::Published<AcrLine>::Get();
}
void AcrLine::Awake() {
    engine::Published<AcrLine>::Set(this);
}
void AcrLine::Start() {
    // Awake has published the object by now, so callers still reach it through Instance while it
    // is hidden; the next UpdateAcr shows it.
    gameObject().SetActive(false);
}
engine::Vector3 AcrLine::UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance) {
    Place(*this, position, rotation);
    // Place has to run first because Launch reads the rotation it sets. Launch also stores the
    // speed in Velocity.
    return Launch(transform(), AngleDegree, distance, Velocity);
}
void AcrLine::UpdateColor(engine::Color color) {
    Tint(*this, color);
}
void AcrLine::ClearAcr() {
    gameObject().SetActive(false);
}

AcrSkill* AcrSkill::Instance() {
    return engine::Published<AcrSkill>::Get();
}
void AcrSkill::Awake() {
    engine::Published<AcrSkill>::Set(this);
}
void AcrSkill::Start() {
    gameObject().SetActive(false);
}
engine::Vector3 AcrSkill::UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance,
                                    float distanceMax) {
    Place(*this, position, rotation);
    // A missing circle child is skipped; the launch is still computed.
    if (engine::Transform* circle = transform().Find("CircularRangeIndicator"))
        circle->localScale(engine::Vector3::One() * distanceMax);
    // Uses distance as given: it is not limited to distanceMax here.
    return Launch(transform(), AngleDegree, distance, Velocity);
}
void AcrSkill::UpdateColor(engine::Color color) {
    Tint(*this, color);
}
void AcrSkill::ClearAcr() {
    gameObject().SetActive(false);
}

AcrMesh* AcrMesh::Instance() {
    return engine::Published<AcrMesh>::Get();
}
void AcrMesh::Awake() {
    engine::Published<AcrMesh>::Set(this);
}
void AcrMesh::Start() {
    gameObject().SetActive(false);
}
void AcrMesh::UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance) {
    // Only the pose matters here: no launch velocity is computed.
    Place(*this, position, rotation);
    (void)distance;
}
void AcrMesh::UpdateColor(engine::Color color) {
    Tint(*this, color);
}
void AcrMesh::ClearAcr() {
    gameObject().SetActive(false);
}

}  // namespace game
