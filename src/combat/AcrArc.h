#pragma once
// The ground ribbon of a thrown shot's flight path, shared by the weapon arc (AcrLine) and the skill
// arc (AcrSkill): it computes the launch speed that lands a shot at the aimed distance and rebuilds
// its mesh in place along that path. Drawn in the indicator's local space: forward +z, up +y.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace game {

class AcrArc : public engine::Behaviour {
public:
    // The flight path needs an elevation strictly between 0 and 90 degrees and a distance of at
    // least 0: an elevation outside is drawn at 1 or 89 degrees, a shorter distance as 0, so the
    // velocity and the ribbon are always finite.
    static constexpr float kMinAngleDegree = 1;
    static constexpr float kMaxAngleDegree = 89;

    // The launch speed that lands a shot distance ahead on flat ground under gravity g (negative
    // downwards) at an elevation of angleDegree.
    static float LaunchSpeed(float angleDegree, float distance, float gravity);
    static float ClampedAngleDegree(float angleDegree);

    void Start() override;
    void ClearAcr();
    void UpdateColor(engine::Color color);
    engine::Transform* Transform() const { return mTransform.Get(); }
    const std::shared_ptr<engine::Mesh>& Mesh() const { return mMesh; }

    float MeshWight = 0.25f;
    float Velocity = 0;
    float AngleDegree = 25;
    int Resolution = 30;

protected:
    // Caches the parts and keeps the object across scene loads.
    void SetUp();
    // Steps 1 and 3 to 5 of an update: the launch velocity in world space.
    engine::Vector3 Place(engine::Vector3 position, engine::Quaternion rotation, float distance);

private:
    std::vector<engine::Vector3> CalculateArcArray();
    void MakeArcMesh(const std::vector<engine::Vector3>& points);
    engine::Vector3 CalculateArcPoint(float t, float maxDistance) const;

    engine::Ref<engine::Transform> mTransform;
    std::shared_ptr<engine::Mesh> mMesh;
    std::shared_ptr<engine::Material> mMaterial;
    float mGravity = 0;
    float mRadianAngle = 0;
};

}  // namespace game
