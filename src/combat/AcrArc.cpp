/*
 * Computes a ballistic path and draws it as a flat ribbon mesh. A derived class calls SetUp once
 * to cache the parts, then Place for each update: it moves the object, derives Velocity from the
 * distance, samples the path into points, turns these into the mesh and shows the object. The
 * sampling reads Velocity and mRadianAngle from the members, so both must be set before a point is
 * calculated.
 */
#include "src/combat/AcrArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "src/core/KestrumTools.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<AcrArc>("AcrArc")
                      .Base<engine::Behaviour>()
                      .Field("MeshWight", &AcrArc::MeshWight)
                      .Field("AngleDegree", &AcrArc::AngleDegree)
                      .Field("Resolution", &AcrArc::Resolution);

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

}  // namespace

float AcrArc::ClampedAngleDegree(float angleDegree) {
    // Angles inside the open range pass unchanged, even 0.5; 0 becomes 1 and 90 becomes 89. NaN
    // fails both comparisons and ends at the minimum.
    if (angleDegree > 0 && angleDegree < 90) return angleDegree;
    return angleDegree >= 90 ? kMaxAngleDegree : kMinAngleDegree;
}

float AcrArc::LaunchSpeed(float angleDegree, float distance, float gravity) {
    const float a = ClampedAngleDegree(angleDegree) * kDegToRad;
    const float d = distance > 0 ? distance : 0;
    // From range = v² sin(2a) / g. At 25 degrees, distance 10 and gravity -9.8 this is 98 / 0.766
    // = 127.9, a speed of about 11.3. Gravity that is zero or points upwards gives no positive
    // square, hence speed 0.
    const float square = -gravity * d / std::sin(2 * a);
    return square > 0 && std::isfinite(square) ? std::sqrt(square) : 0;
}

void AcrArc::SetUp() {
    engine::World::Current().DontDestroyOnLoad(gameObject());
    mTransform = &transform();
    if (auto* filter = gameObject().GetComponent<engine::MeshFilter>()) mMesh = filter->mesh();
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) mMaterial = renderer->material();
    mGravity = std::abs(engine::Physics::gravity().y);
}

void AcrArc::Start() {
    KestrumTools::SetActive(*this, false);
}

void AcrArc::ClearAcr() {
    KestrumTools::SetActive(*this, false);
}

void AcrArc::UpdateColor(engine::Color color) {
    if (mMaterial) mMaterial->SetColor("_TintColor", color);
}

engine::Vector3 AcrArc::Place(engine::Vector3 position, engine::Quaternion rotation, float distance) {
    mTransform->SetPositionAndRotation(position, rotation);
    Velocity = LaunchSpeed(AngleDegree, distance, engine::Physics::gravity().y);
    MakeArcMesh(CalculateArcArray());
    KestrumTools::SetActive(*this, true);
    const float a = ClampedAngleDegree(AngleDegree) * kDegToRad;
    // Up and forward parts in local space, turned to world space by the pose set at the top.
    return mTransform->TransformVector({0, Velocity * std::sin(a), Velocity * std::cos(a)});
}

std::vector<engine::Vector3> AcrArc::CalculateArcArray() {
    mRadianAngle = ClampedAngleDegree(AngleDegree) * kDegToRad;
    const float maxDistance = mGravity > 0 ? Velocity * Velocity * std::sin(2 * mRadianAngle) / mGravity : 0;
    // At least one segment, which keeps the division below from being by zero. Both ends are
    // sampled, so 30 segments give 31 points.
    const int resolution = std::max(Resolution, 1);
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<std::size_t>(resolution) + 1);
    for (int i = 0; i <= resolution; ++i)
        points.push_back(
            CalculateArcPoint(static_cast<float>(i) / static_cast<float>(resolution), maxDistance));
    return points;
}

engine::Vector3 AcrArc::CalculateArcPoint(float t, float maxDistance) const {
    const float x = t * maxDistance;
    const float c = std::cos(mRadianAngle);
    const float below = 2 * Velocity * Velocity * c * c;
    // Without speed the path is the single point under the indicator.
    const float drop = below > 0 ? mGravity * x * x / below : 0;
    // Height is x tan(a) - g x² / (2 v² cos²(a)). In the example of LaunchSpeed, x = 5 gives 2.33
    // - 1.17 = 1.17, and x = 10 comes back to about 0.
    return {x, x * std::tan(mRadianAngle) - drop, 0};
}

void AcrArc::MakeArcMesh(const std::vector<engine::Vector3>& points) {
    if (!mMesh) return;
    // Emptied first, so that old indices never meet a shorter vertex list.
    mMesh->Clear();
    std::vector<engine::Vector3> vertices;
    vertices.reserve(points.size() * 2);
    for (const engine::Vector3& p : points) {
        // The path's x becomes local z, and each point gives a pair of vertices half a width to
        // either side.
        vertices.emplace_back(MeshWight / 2, p.y, p.x);
        vertices.emplace_back(-MeshWight / 2, p.y, p.x);
    }
    std::vector<int> triangles;
    const int segments = static_cast<int>(points.size()) - 1;
    for (int i = 0; i < segments; ++i) {
        const int v = 2 * i;
        // Two triangles join each pair to the next; 31 points make 62 vertices and 60 triangles.
        triangles.insert(triangles.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
    }
    mMesh->vertices(std::move(vertices));
    mMesh->triangles(std::move(triangles));
    mMesh->RecalculateBounds();
}

}  // namespace game
