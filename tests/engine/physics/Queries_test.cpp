/*
 * Checks ray casts, sphere overlaps, closest points and layer masks against small scenes whose
 * answers can be worked out by hand. The fixture tests build objects with the helpers of
 * PhysicsFixture and query at once: nothing here steps the world, so a query has to notice new,
 * moved, deactivated and disabled objects by itself. Within one test the scene carries over from
 * check to check, so the order of the statements matters. The layer mask test needs no scene.
 */
#include <gmock/gmock.h>

#include <limits>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace tumbleroo::test {
namespace {

using engine::LayerMask;
using engine::Vector3;
using ::testing::ElementsAre;

class PhysicsQueries : public PhysicsFixture {
protected:
    // Keeps the order of the query's result, which lets ElementsAre check order as well as
    // membership.
    static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
        std::vector<std::string> out;
        for (auto* c : colliders) out.push_back(c->gameObject().name());
        return out;
    }
};

TEST_F(PhysicsQueries, RaycastHitsTheNearWallWithItsNormal) {
    Box("Wall", {0, 1, 5}, {4, 2, 1});
    Box("Far", {0, 1, 9}, {4, 2, 1}, "Ground");
    engine::RaycastHit hit;
    // The direction has length 2, yet the distance is expected in world units: the wall's centre
    // at z = 5 less half its depth of 1 gives 4.5, not 2.25.
    ASSERT_TRUE(engine::Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    EXPECT_FALSE(engine::Physics::Raycast({0, 1, 0}, {0, 0, 1}, 4.4f));     // too short
    EXPECT_FALSE(engine::Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit, 20));  // no direction
    // The mask leaves out the nearer Wall, so the ray passes through it and reaches Far, whose
    // face at z = 8.5 is within the 20 allowed.
    ASSERT_TRUE(engine::Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20, LayerMask::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    EXPECT_FALSE(
        engine::Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20, LayerMask::GetMask({"Unit", "Grass"})));
}

TEST_F(PhysicsQueries, RaycastNamesTheChildColliderOfABodyAndCanSkipTriggers) {
    engine::GameObject& unit = Unit("Unit", {0, 0, 5});
    engine::GameObject& shield = Object("Shield", {0, 1, 4}, "Unit");
    shield.transform().SetParent(&unit.transform());
    // The front face is at 4 - 0.2 / 2 = 3.9, ahead of the unit's own capsule. This relies on
    // SetParent keeping the world position.
    shield.AddComponent<engine::BoxCollider>().size({2, 2, 0.2f});
    Volume("Aura", {0, 1, 2}, 0.5f);

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Aura");  // triggers are hit unless told otherwise
    ASSERT_TRUE(engine::Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, engine::Physics::kInfinity,
                                         LayerMask::All(), engine::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "Shield");
    // The shield was given no body of its own, so the hit reports the one on its parent.
    EXPECT_EQ(hit.rigidbody(), unit.GetComponent<engine::Rigidbody>());
    EXPECT_NEAR(hit.distance, 3.9f, 1e-3f);

    // With the shield gone the ray goes on to the unit's capsule, 5 - 0.5 = 4.5 away.
    shield.SetActive(false);
    ASSERT_TRUE(engine::Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, LayerMask::All(),
                                         engine::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "Unit");
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);  // Bullet casts against capsules by iteration

    // A trigger behind the nearest solid is not hit, nor one that left the scene.
    Volume("Behind", {0, 1, 8}, 0.5f);
    engine::GameObject::Find("Aura")->SetActive(false);
    ASSERT_TRUE(engine::Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Unit");
}

TEST_F(PhysicsQueries, RaycastHitsMeshScenery) {
    engine::GameObject& floor = Object("Floor", {0, 0, 0}, "Ground");
    ASSERT_TRUE(floor.AddComponent<engine::MeshCollider>().SetMesh(
        {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}));
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    // The sign of the normal is left open; only its being vertical is checked.
    EXPECT_NEAR(std::abs(hit.normal.y), 1, 1e-3f);

    engine::GameObject& broken = Object("Broken", {0, 0, 0}, "Ground");
    // One vertex allows only index 0, so index 1 is the first out of range: SetMesh returns false
    // and logs that index.
    EXPECT_FALSE(broken.AddComponent<engine::MeshCollider>().SetMesh({{0, 0, 0}}, {0, 1, 2}));
    EXPECT_TRUE(world.LogContains("MeshCollider: index 1 is outside the 1 vertices"));
}

TEST_F(PhysicsQueries, OverlapSphereListsTriggersInCreationOrderWhateverTheDistance) {
    // The capsule's near side is at 2.5 - 0.5 = 2.0, inside the radius of 2.2, although its centre
    // is not. Created first, it must be listed first even though Near is closer.
    Unit("Far", {2.5f, 0, 0});
    Volume("Pickup", {0.5f, 1, 0}, 0.3f).layer(LayerMask::NameToLayer("RandomBuff"));
    Unit("Near", {-1, 0, 0});
    Unit("Outside", {6, 0, 0});
    // Hidden and Disabled both stand within reach; one is left out for its inactive object, the
    // other for its switched-off collider.
    Unit("Hidden", {0, 0, 1}).SetActive(false);
    Box("Disabled", {0, 1, -1}, {1, 1, 1}, "Unit").GetComponent<engine::Collider>()->enabled(false);

    // Seen before any physics step: queries see the scene as it stands.
    auto hits = engine::Physics::OverlapSphere({0, 1, 0}, 2.2f, LayerMask::GetMask({"Unit", "RandomBuff"}));
    EXPECT_THAT(Names(hits), ElementsAre("Far", "Pickup", "Near"));
    EXPECT_THAT(Names(engine::Physics::OverlapSphere({0, 1, 0}, 2.2f, LayerMask::GetMask({"RandomBuff"}))),
                ElementsAre("Pickup"));
    EXPECT_THAT(Names(engine::Physics::OverlapSphere({0, 1, 0}, 2.2f, LayerMask::All(),
                                                     engine::QueryTriggerInteraction::Ignore)),
                ElementsAre("Far", "Near"));

    {  // a moved object is seen where it stands now
        engine::GameObject* near = engine::GameObject::Find("Near");
        near->transform().position({-10, 0, 0});
        EXPECT_THAT(Names(engine::Physics::OverlapSphere({0, 1, 0}, 2.2f)), ElementsAre("Far", "Pickup"));
    }
}

TEST_F(PhysicsQueries, ClosestPointOnBoundsClampsIntoTheWorldBox) {
    engine::GameObject& crate = Box("Crate", {10, 0, 0}, {2, 2, 2});
    // Doubles the half width in x from 1 to 2, so the world box runs from 8 to 12 in x and from -1
    // to 1 in y and z.
    crate.transform().localScale({2, 1, 1});
    auto* box = crate.GetComponent<engine::Collider>();
    struct Case {
        Vector3 point, expected;
    } cases[] = {
        {{10.5f, 0.5f, 0}, {10.5f, 0.5f, 0}},  // inside: the point itself
        {{20, 0, 0}, {12, 0, 0}},              // scaled along x
        {{0, 5, -5}, {8, 1, -1}},              // a corner
    };
    for (const Case& c : cases) EXPECT_EQ(box->ClosestPointOnBounds(c.point), c.expected);

    crate.transform().rotation(engine::Quaternion::Euler(0, 90, 0));  // now 2 wide in x, 4 in z
    // The turned box spans 9 to 11 in x and -2 to 2 in z, so (20, 0, 20) clamps to 11 and 2.
    EXPECT_NEAR(box->ClosestPointOnBounds({20, 0, 20}).x, 11, 1e-4f);
    EXPECT_NEAR(box->ClosestPointOnBounds({20, 0, 20}).z, 2, 1e-4f);
}

TEST(PhysicsLayers, MasksFromNamesSkipUnknownNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Unit"), 11);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(13), "RandomBuff");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Obstruct", "ObstructBox"}).value,
              (1u << 8) | (1u << 9) | (1u << 10));
    // The unknown name's -1 must be dropped, not used as a shift count, so only bit 11 remains.
    EXPECT_EQ(LayerMask::GetMask({"Nope", "Unit"}).value, 1u << 11);
    // With no known name the mask is empty and does not fall back to all layers.
    EXPECT_EQ(LayerMask::GetMask({"Nope"}).value, 0u);
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(LayerMask::NameToLayer("Ignore Raycast")));
}

}  // namespace
}  // namespace tumbleroo::test
