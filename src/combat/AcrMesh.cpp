/*
 * Shows a flat fan on the ground whose radius is the distance given to UpdateAcr. Each update
 * moves the object, asks the SectorMeshCreator for a mesh and makes the object visible; ClearAcr
 * hides it again. The creator remembers the shape it last built and returns the same mesh until
 * the requested shape differs enough.
 */
#include "src/combat/AcrMesh.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "src/core/KestrumTools.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<AcrMesh>("AcrMesh")
                      .Base<engine::Behaviour>()
                      .Field("AngleDegree", &AcrMesh::AngleDegree)
                      .Field("Segments", &AcrMesh::Segments)
                      .Field("AngleDegreePrecision", &AcrMesh::AngleDegreePrecision)
                      .Field("RadiusPrecision", &AcrMesh::RadiusPrecision);

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

// The integer part, toward zero, of precision x difference.
bool Differs(int precision, float difference) {
    // With precision 1000 a difference of 0.0005 gives 0.5, cut to 0 and ignored, while 0.002
    // gives 2 and counts. The sign does not matter, and a precision of 0 ignores every finite
    // difference.
    return std::trunc(static_cast<float>(precision) * difference) != 0;
}

}  // namespace

std::shared_ptr<engine::Mesh> AcrMesh::SectorMeshCreator::CreateMesh(float radius, float angleDegree,
                                                                     int segments, int angleDegreePrecision,
                                                                     int radiusPrecision) {
    // mSegments starts at 0, so the first call with a positive count always builds.
    if (!CheckDiff(radius, angleDegree, segments, angleDegreePrecision, radiusPrecision)) return mCacheMesh;
    // The remembered shape changes only together with the mesh. Small changes therefore add up
    // against the built fan: a radius growing by 0.0004 per call triggers a rebuild on the third,
    // at 0.0012. If nothing can be built, the earlier mesh stays in use.
    if (auto mesh = Create(radius, angleDegree, segments)) {
        mCacheMesh = std::move(mesh);
        mRadius = radius;
        mAngleDegree = angleDegree;
        mSegments = segments;
    }
    return mCacheMesh;
}

bool AcrMesh::SectorMeshCreator::CheckDiff(float radius, float angleDegree, int segments,
                                           int angleDegreePrecision, int radiusPrecision) const {
    return segments != mSegments || Differs(angleDegreePrecision, angleDegree - mAngleDegree) ||
           Differs(radiusPrecision, radius - mRadius);
}

std::shared_ptr<engine::Mesh> AcrMesh::SectorMeshCreator::Create(float radius, float angleDegree,
                                                                 int segments) {
    if (segments <= 0) return nullptr;
    const float half = angleDegree * kDegToRad / 2;
    const float step = angleDegree * kDegToRad / static_cast<float>(segments);
    std::vector<engine::Vector3> vertices{engine::Vector3::Zero()};
    // One more rim vertex than segments, since both edges are included. 100 degrees in 10 segments
    // puts 11 rim vertices from +50 to -50 in steps of 10, plus the centre at index 0.
    for (int k = 1; k <= segments + 1; ++k) {
        const float a = half - static_cast<float>(k - 1) * step;
        vertices.emplace_back(std::sin(a) * radius, 0, std::cos(a) * radius);
    }
    std::vector<int> triangles;
    // Each triangle joins the centre to two neighbouring rim vertices; with 10 segments the last
    // one is {0, 11 - 1, 11}.
    for (int k = 0; k < segments; ++k) triangles.insert(triangles.end(), {0, k + 1, k + 2});
    std::vector<engine::Vector2> uv;
    // Texture coordinates are the ground position in local units, not scaled to 0..1, so they grow
    // with the radius. They must be read before the vertices are moved into the mesh.
    for (const engine::Vector3& v : vertices) uv.emplace_back(v.x, v.z);
    auto mesh = std::make_shared<engine::Mesh>("Sector");
    mesh->vertices(std::move(vertices));
    mesh->triangles(std::move(triangles));
    mesh->uv(std::move(uv));
    mesh->RecalculateBounds();
    return mesh;
}

AcrMesh* AcrMesh::Instance() {
    return engine::Published<AcrMesh>::Get();
}

void AcrMesh::Awake() {
    engine::Published<AcrMesh>::Set(this);
    engine::World::Current().DontDestroyOnLoad(gameObject());
    mTransform = &transform();
    mMeshFilter = gameObject().GetComponent<engine::MeshFilter>();
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) mMaterial = renderer->material();
}

void AcrMesh::Start() {
    KestrumTools::SetActive(*this, false);
}

void AcrMesh::UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance) {
    mTransform->SetPositionAndRotation(position, rotation);
    // Without a mesh filter no fan is built, but the object is still placed and shown.
    if (engine::MeshFilter* filter = mMeshFilter.Get())
        filter->mesh(
            mCreator.CreateMesh(distance, AngleDegree, Segments, AngleDegreePrecision, RadiusPrecision));
    KestrumTools::SetActive(*this, true);
}

void AcrMesh::ClearAcr() {
    KestrumTools::SetActive(*this, false);
}

void AcrMesh::UpdateColor(engine::Color color) {
    if (mMaterial) mMaterial->SetColor("_TintColor", color);
}

}  // namespace game
