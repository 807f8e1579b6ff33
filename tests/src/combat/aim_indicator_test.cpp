// [Combat][Acr] The three aim indicators made from their templates: the arcs' launch velocities and
// ribbons, their limits, the sector's cached fan, and their life across scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "src/combat/AcrLine.h"
#include "src/combat/AcrMesh.h"
#include "src/combat/AcrSkill.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class AimIndicators : public tumbleroo::test::ClientFixture {
protected:
    AimIndicators() {
        Mount();
        // EXPECT is used because gtest's ASSERT macros return and so cannot stand in a
        // constructor; the null check then keeps a missing template from being dereferenced. The
        // Instance() calls in the tests rely on the objects made here.
        for (const char* name : {"Acr/AcrLine", "Acr/AcrMesh", "Acr/AcrSkill"}) {
            auto tmpl = world.Get<engine::Resources>().Load<engine::ObjectTemplate>(name);
            EXPECT_TRUE(tmpl) << name;
            if (tmpl) engine::Instantiate(*tmpl);
        }
        Frame();
    }
};

// The launch velocity, in the indicator's frame facing +z, that lands a shot distance ahead.
Vector3 Expected(float angleDegree, float distance) {
    // Solves the flat range formula distance = v * v * sin(2a) / g for v. For 25 degrees and 6 m
    // that is sqrt(58.86 / 0.766) = 8.77, or 3.70 up and 7.94 ahead. The angle must lie strictly
    // between 0 and 90, where sin(2a) is positive.
    const float a = angleDegree * 3.14159265f / 180;
    const float v = std::sqrt(9.81f * distance / std::sin(2 * a));
    return {0, v * std::sin(a), v * std::cos(a)};
}

TEST_F(AimIndicators, ArcLaunchVelocityAsATable) {
    // Outside its limits an arc is drawn at the nearest elevation inside (1 or 89 degrees) and at
    // distance 0.
    struct Row {
        const char* name;
        float angle;
        float distance;
        Vector3 velocity;
    };
    for (const Row& row : {
             Row{"the default elevation", 25, 6, Expected(25, 6)},
             Row{"45 degrees", 45, 4, Expected(45, 4)},
             Row{"distance 0", 25, 0, {0, 0, 0}},
             Row{"a negative distance", 25, -3, {0, 0, 0}},
             Row{"elevation 0", 0, 6, Expected(1, 6)},
             Row{"a negative elevation", -10, 6, Expected(1, 6)},
             Row{"elevation 90", 90, 6, Expected(89, 6)},
             Row{"elevation beyond 90", 135, 6, Expected(89, 6)},
         }) {
        SCOPED_TRACE(row.name);
        // Both arcs share a base for the angle and the mesh, but UpdateAcr takes one more argument
        // in AcrSkill, so the pointer comparison below picks the call.
        for (game::AcrArc* arc : {static_cast<game::AcrArc*>(game::AcrLine::Instance()),
                                  static_cast<game::AcrArc*>(game::AcrSkill::Instance())}) {
            ASSERT_NE(arc, nullptr);
            arc->AngleDegree = row.angle;
            const Vector3 v =
                arc == game::AcrLine::Instance()
                    ? game::AcrLine::Instance()->UpdateAcr({}, Quaternion::Identity(), row.distance)
                    : game::AcrSkill::Instance()->UpdateAcr({}, Quaternion::Identity(), row.distance, 8);
            EXPECT_NEAR(v.x, row.velocity.x, 1e-3f);
            // Looser than for x because at 1 and 89 degrees sin(2a) is only about 0.035, giving
            // speeds around 41 where float errors grow.
            EXPECT_NEAR(v.y, row.velocity.y, 1e-2f);
            EXPECT_NEAR(v.z, row.velocity.z, 1e-2f);
            // A division by zero in the degenerate rows could leave NaN or infinity in the ribbon
            // even when the returned velocity is right.
            for (const Vector3& p : arc->Mesh()->vertices())
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

TEST_F(AimIndicators, ArcRibbonLandsAtTheDistanceTurnedByTheIndicator) {
    game::AcrLine& arc = *game::AcrLine::Instance();
    EXPECT_FALSE(arc.gameObject().activeSelf()) << "hidden before its first use";
    const Vector3 v = arc.UpdateAcr({1, 0, 2}, Quaternion::Euler(0, 90, 0), 6);
    EXPECT_TRUE(arc.gameObject().activeSelf());
    EXPECT_NEAR(arc.Velocity, 8.77f, 0.01f);
    // (0, 3.70, 7.94) turned to face +x.
    EXPECT_NEAR(v.x, 7.94f, 0.01f);
    EXPECT_NEAR(v.y, 3.70f, 0.01f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
    // The mesh stays in the indicator's own frame: although the object was moved and turned to +x,
    // its last point is still at z = 6.
    const auto& vertices = arc.Mesh()->vertices();
    ASSERT_EQ(vertices.size(), 62u) << "31 points, two vertices each";
    EXPECT_NEAR(vertices.back().z, 6, 1e-3f);
    EXPECT_NEAR(vertices.back().y, 0, 1e-3f);
    // Vertex 30 belongs to point 15 of 0 to 30, and a parabola peaks at distance * tan(a) / 4,
    // here about 0.70.
    EXPECT_NEAR(vertices[30].y, 6 * std::tan(25 * 3.14159265f / 180) / 4, 1e-3f) << "the top midway";
    EXPECT_NEAR(vertices[0].x - vertices[1].x, 0.25f, 1e-6f);
    EXPECT_EQ(arc.Mesh()->triangles().size(), 30u * 6);
    arc.ClearAcr();
    EXPECT_FALSE(arc.gameObject().activeSelf());
}

TEST_F(AimIndicators, SkillArcScalesItsRangeCircle) {
    game::AcrSkill& arc = *game::AcrSkill::Instance();
    // The distance 3 and the range 7.5 differ, so the scale shows which one the circle follows.
    arc.UpdateAcr({}, Quaternion::Identity(), 3, 7.5f);
    EXPECT_EQ(arc.transform().Find(game::AcrSkill::kRangeChild)->localScale(), Vector3(7.5f, 7.5f, 7.5f));
}

TEST_F(AimIndicators, SectorCachesItsFan) {
    game::AcrMesh& sector = *game::AcrMesh::Instance();
    auto* filter = sector.gameObject().GetComponent<engine::MeshFilter>();
    sector.UpdateAcr({}, Quaternion::Identity(), 4);
    const auto first = filter->sharedMesh();
    ASSERT_TRUE(first);
    // The centre plus 11 rim points for 10 segments; the fan spans 100 degrees, 50 to each side of
    // +z.
    ASSERT_EQ(first->vertices().size(), 12u);
    EXPECT_NEAR(first->vertices()[1].x, 4 * std::sin(50 * 3.14159265f / 180), 1e-4f) << "from +x";
    EXPECT_NEAR(first->vertices()[11].x, -4 * std::sin(50 * 3.14159265f / 180), 1e-4f);
    EXPECT_EQ(first->triangles().size(), 30u);
    EXPECT_EQ(first->uv()[1].x, first->vertices()[1].x);
    struct Row {
        float radius;
        float angle;
        int segments;
        bool rebuilt;
    };
    // Order matters, as each row is judged against the mesh left by the rows before it. A change
    // of 0.0004 is within the tolerance and 0.002 is not, for radius and angle alike. With 0
    // segments the old fan stays despite the new radius.
    for (const Row& row :
         {Row{4.0004f, 100, 10, false}, Row{4.002f, 100, 10, true}, Row{4.002f, 100.0004f, 10, false},
          Row{4.002f, 100.002f, 10, true}, Row{4.002f, 100.002f, 12, true}, Row{9, 100, 0, false}}) {
        SCOPED_TRACE(testing::Message() << row.radius << " " << row.angle << " " << row.segments);
        const auto before = filter->sharedMesh();
        sector.AngleDegree = row.angle;
        sector.Segments = row.segments;
        sector.UpdateAcr({}, Quaternion::Identity(), row.radius);
        EXPECT_EQ(filter->sharedMesh() != before, row.rebuilt);
    }
    // A zero radius still yields a mesh, its points collapsed onto the origin, whereas zero
    // segments yield a null that callers must check.
    const auto degenerate = game::AcrMesh::SectorMeshCreator::Create(0, 100, 10);
    for (const Vector3& p : degenerate->vertices()) EXPECT_EQ(p, Vector3::Zero());
    EXPECT_EQ(game::AcrMesh::SectorMeshCreator::Create(3, 100, 0), nullptr);
}

TEST_F(AimIndicators, TintAndSurviveSceneLoads) {
    game::AcrMesh& sector = *game::AcrMesh::Instance();
    sector.UpdateColor({1, 0, 0, 0.5f});
    auto material = sector.gameObject().GetComponent<engine::MeshRenderer>()->material();
    EXPECT_EQ(material->GetColor("_TintColor").r, 1);
    EXPECT_EQ(material->GetColor("_TintColor").a, 0.5f);
    world.ReplaceScene();
    Frame();
    EXPECT_NE(game::AcrLine::Instance(), nullptr);
    // Comparing addresses shows that the same object lived through the load, not that another took
    // its place.
    EXPECT_EQ(game::AcrMesh::Instance(), &sector);
    EXPECT_NE(game::AcrSkill::Instance(), nullptr);
}

}  // namespace
