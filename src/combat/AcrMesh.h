#pragma once
// The weapon sector: the spread of a close or spread weapon, a flat fan on the ground around the
// indicator's forward axis. Its mesh is cached and rebuilt only when its shape changes.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
}  // namespace engine

namespace game {

class AcrMesh : public engine::Behaviour {
public:
    class SectorMeshCreator {
    public:
        // The cached fan, rebuilt unless segments match and the angle and the radius differ by less
        // than one step of their precision (1/1000 of a degree or a unit by default).
        std::shared_ptr<engine::Mesh> CreateMesh(float radius, float angleDegree, int segments,
                                                 int angleDegreePrecision, int radiusPrecision);
        // Whether CreateMesh with these arguments would build a new fan.
        bool CheckDiff(float radius, float angleDegree, int segments, int angleDegreePrecision,
                       int radiusPrecision) const;
        // A new fan from +angle/2 (the +x side) to -angle/2 around forward +z; none for no segments.
        static std::shared_ptr<engine::Mesh> Create(float radius, float angleDegree, int segments);

    private:
        float mRadius = 0;
        float mAngleDegree = 0;
        int mSegments = 0;
        std::shared_ptr<engine::Mesh> mCacheMesh;
    };

    // The indicator made last.
    static AcrMesh* Instance();

    void Awake() override;
    void Start() override;
    void UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance);
    void ClearAcr();
    void UpdateColor(engine::Color color);
    engine::Transform* Transform() const { return mTransform.Get(); }

    float AngleDegree = 100;
    int Segments = 10;
    int AngleDegreePrecision = 1000;
    int RadiusPrecision = 1000;

private:
    engine::Ref<engine::Transform> mTransform;
    engine::Ref<engine::MeshFilter> mMeshFilter;
    std::shared_ptr<engine::Material> mMaterial;
    SectorMeshCreator mCreator;
};

}  // namespace game
