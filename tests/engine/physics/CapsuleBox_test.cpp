// Capsules resting on and pushing against boxes: the pair every walking unit makes with the ground
// and the walls.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace tumbleroo::test {
namespace {

using engine::Vector3;

class PhysicsCapsuleBox : public PhysicsFixture {};

TEST_F(PhysicsCapsuleBox, UnitFallsOntoTheGroundAndStandsOnItsFeet) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
    engine::GameObject& unit = Unit("U", {0, 1.5f, 0}, true);
    Step(100);
    EXPECT_NEAR(unit.transform().position().y, 0, 0.03f);
    EXPECT_NEAR(unit.GetComponent<engine::Rigidbody>()->velocity().y, 0, 0.05f);
    auto* log = unit.GetComponent<ContactLog>();
    ASSERT_FALSE(log->collisions.empty());
    ASSERT_FALSE(log->collisions.front().contacts.empty());
    EXPECT_NEAR(log->collisions.front().contacts.front().normal.y, 1, 1e-3f);  // pushes the unit up
}

TEST_F(PhysicsCapsuleBox, CrateFallsOntoACapsuleAndRestsOnIt) {
    // The pair the other way round: the box moves, the capsule is scenery lying along x.
    engine::GameObject& pipe = Object("Pipe", {0, 0, 0});
    pipe.AddComponent<engine::CapsuleCollider>().direction(0);
    engine::GameObject& crate = Object("Crate", {0, 2, 0});
    crate.AddComponent<engine::BoxCollider>().size({1, 1, 1});
    crate.AddComponent<engine::Rigidbody>().freezeRotation(true);
    Step(100);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);  // pipe radius 0.5 + half the crate
    auto* log = crate.GetComponent<ContactLog>();
    ASSERT_FALSE(log->collisions.empty());
    ASSERT_FALSE(log->collisions.front().contacts.empty());
    EXPECT_NEAR(log->collisions.front().contacts.front().normal.y, 1, 1e-3f);
}

TEST_F(PhysicsCapsuleBox, CapsuleLyingOnItsSideSettlesLevel) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
    engine::GameObject& log = Object("Log", {0, 1, 0});
    auto& capsule = log.AddComponent<engine::CapsuleCollider>();
    capsule.direction(0);  // along x: 2 m long, radius 0.5
    log.AddComponent<engine::Rigidbody>();
    Step(150);
    EXPECT_NEAR(log.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(engine::Quaternion::Angle(log.transform().rotation(), engine::Quaternion::Identity()), 2.0f);
}

TEST_F(PhysicsCapsuleBox, WalkingUnitStopsAtAWall) {
    Box("Wall", {2, 1, 0}, {1, 2, 10});  // its face at x = 1.5
    engine::GameObject& unit = Unit("U", {0, 0, 0});
    auto* body = unit.GetComponent<engine::Rigidbody>();
    for (int i = 0; i < 60; ++i) {
        body->velocity({3, 0, 0});
        Step();
    }
    EXPECT_NEAR(unit.transform().position().x, 1.0f, 0.05f);  // radius 0.5 from the face
    EXPECT_NEAR(unit.transform().position().y, 0, 1e-3f);
}

TEST_F(PhysicsCapsuleBox, CapsuleStartingDeepInsideABoxIsPushedOut) {
    // Its core segment inside the box: no nearest point separates them, the general algorithm does.
    Box("Block", {0, 0, 0}, {4, 4, 4});
    engine::GameObject& unit = Unit("U", {0, 0.5f, 0.2f});
    Step(60);
    Vector3 p = unit.transform().position();
    EXPECT_TRUE(std::abs(p.x) > 2.4f || std::abs(p.z) > 2.4f || p.y > 1.9f || p.y < -4.9f)
        << p.x << " " << p.y << " " << p.z;
}

}  // namespace
}  // namespace tumbleroo::test
