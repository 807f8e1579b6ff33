/*
 * Checks how rigid bodies respond to pushes, rotation, gravity, bounces, kinematic switches and
 * direct moves of their transform. Each test builds its scene through the shared fixture, advances
 * it in fixed steps of 0.02 s and compares the result with values worked out by hand. Forces and
 * moves are requested between steps and show their effect after the next one, so the order of
 * request, step and check matters throughout. Contacts are read from the log that the fixture
 * attaches to its objects.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace tumbleroo::test {
namespace {

using engine::ForceMode;
using engine::Vector3;

class PhysicsBodies : public PhysicsFixture {
protected:
    // Gravity is off unless asked for, so in most tests a change of velocity comes only from the
    // push under test.
    engine::Rigidbody& Ball(const std::string& name, Vector3 position, float mass = 1, bool gravity = false) {
        engine::GameObject& go = Object(name, position);
        go.AddComponent<engine::SphereCollider>().radius(0.25f);
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.mass(mass);
        body.useGravity(gravity);
        return body;
    }
};

struct ForceCase {
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one 0.02 s step with a push of 10 along x
};

// The base fixture already is a test class, so only the parameter interface is added; a second
// test base would clash with it.
class PhysicsForceModes : public PhysicsBodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModes, OneStepOfPushRespectsTheMode) {
    const ForceCase& c = GetParam();
    engine::Rigidbody& body = Ball("Ball", {0, 0, 0}, c.mass);
    Step();  // the body joins
    body.AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 0, 1e-6f);
}

// Force gives 10 * 0.02 / mass, so 0.2 for mass 1 and 0.1 for mass 2. Acceleration leaves out the
// mass: 10 * 0.02 = 0.2. Impulse leaves out the time: 10 / 2 = 5. VelocityChange leaves out both
// and gives 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsForceModes,
    ::testing::Values(ForceCase{ForceMode::Force, 1, 0.2f}, ForceCase{ForceMode::Force, 2, 0.1f},
                      ForceCase{ForceMode::Acceleration, 2, 0.2f}, ForceCase{ForceMode::Impulse, 1, 10},
                      ForceCase{ForceMode::Impulse, 2, 5}, ForceCase{ForceMode::VelocityChange, 2, 10}));

TEST_F(PhysicsBodies, ContinuousForceEachStepAcceleratesByMass) {
    engine::Rigidbody& light = Ball("Light", {0, 0, 0}, 1);
    // Placed 5 m aside in z so that the two balls never touch while they move along x.
    engine::Rigidbody& heavy = Ball("Heavy", {0, 0, 5}, 2);
    for (int i = 0; i < 25; ++i) {  // half a second of knock-back
        light.AddForce({4, 0, 0});
        heavy.AddForce({4, 0, 0});
        Step();
    }
    // 25 steps are 0.5 s. The light ball reaches 4 / 1 * 0.5 = 2 m/s and the heavy one 4 / 2 * 0.5
    // = 1 m/s, so the distance covered is also twice as large.
    EXPECT_NEAR(light.velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(heavy.velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(light.transform().position().x, 2 * heavy.transform().position().x, 1e-3f);
    Step(10);  // no push any more: the speed stays
    EXPECT_NEAR(light.velocity().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsBodies, RelativeForceAndTorqueFollowTheBodysRotation) {
    engine::Rigidbody& body = Ball("Ball", {0, 0, 0});
    // Drag on the spin would pull the result below the exact 3 that is expected after the step.
    body.angularDrag(0);
    body.transform().rotation(engine::Quaternion::Euler(0, 90, 0));  // forward is now +x
    body.AddRelativeForce({0, 0, 5}, ForceMode::VelocityChange);
    body.AddRelativeTorque({0, 0, 3}, ForceMode::VelocityChange);  // spin about the local forward
    Step();
    EXPECT_NEAR(body.velocity().x, 5, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 0, 1e-4f);
    EXPECT_NEAR(body.angularVelocity().x, 3, 1e-4f);
    EXPECT_NEAR(body.angularVelocity().z, 0, 1e-4f);
}

TEST_F(PhysicsBodies, ProjectileFallsBouncesOffTheGroundAndSettlesAboveIt) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
    engine::Rigidbody& ball = Ball("Ball", {0, 3, 0}, 1, true);
    ball.GetComponent<engine::Collider>()->bounciness(0.8f);
    ball.GetComponent<engine::Collider>()->friction(0);
    // Both start outside the range the ball can reach, so the first sample replaces them.
    float lowest = 10, peakAfterBounce = -10;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        Step();
        float y = ball.transform().position().y;
        lowest = std::min(lowest, y);
        // The flag stays set once the ball has moved upwards. Without it the starting height of 3
        // would count as the peak.
        if (ball.velocity().y > 0.5f) bounced = true;
        if (bounced) peakAfterBounce = std::max(peakAfterBounce, y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(lowest, 0.2f);  // never sinks into the ground (radius 0.25)
    // Bounciness 0.8 with the ground's 0 averages to 0.4: from about 7.3 m/s back up at about 2.9.
    EXPECT_GT(peakAfterBounce, 0.5f);
    // Leaving at about 2.9 m/s, the ball rises 2.9 * 2.9 / (2 * 9.81), about 0.43 m. With its
    // centre 0.25 above the ground at contact, the peak is near 0.68.
    EXPECT_LT(peakAfterBounce, 1.2f);
    auto* log = ball.GetComponent<ContactLog>();
    ASSERT_FALSE(log->collisions.empty());
    const engine::Collision& first = log->collisions.front();
    EXPECT_EQ(first.gameObject().name(), "Ground");
    // The ground box has a collider but no body, so the collision reports none.
    EXPECT_EQ(first.rigidbody, nullptr);
    ASSERT_FALSE(first.contacts.empty());
    EXPECT_NEAR(first.contacts.front().normal.y, 1, 1e-3f);  // pushes the ball up
    EXPECT_LT(first.relativeVelocity.y, -5);                 // it was falling onto the ground
}

TEST_F(PhysicsBodies, KinematicSwitchStopsAndResumesTheSimulation) {
    engine::Rigidbody& body = Ball("Ball", {0, 10, 0}, 1, true);
    body.isKinematic(true);
    Step(10);
    EXPECT_EQ(body.transform().position().y, 10);  // gravity does not move a kinematic body

    body.isKinematic(false);
    body.velocity({1, 0, 0});  // a launch right after the switch, as a physical hit volume does
    Step(10);
    EXPECT_LT(body.transform().position().y, 9.9f);
    // Ten steps are 0.2 s, and 1 m/s over that time gives 0.2 m. The fall in the same time is also
    // about 0.2 m, enough to pass below 9.9.
    EXPECT_NEAR(body.transform().position().x, 0.2f, 1e-3f);

    body.isKinematic(true);
    Vector3 frozen = body.transform().position();
    Step(10);
    EXPECT_EQ(body.transform().position(), frozen);
    body.MovePosition({1, 2, 3});
    Step();
    EXPECT_EQ(body.transform().position(), Vector3(1, 2, 3));
}

TEST_F(PhysicsBodies, FrozenRotationKeepsAUnitUprightAndMoveRotationStillTurnsIt) {
    engine::GameObject& unit = Unit("U", {0, 0, 0});
    auto* body = unit.GetComponent<engine::Rigidbody>();
    // Unit freezes rotation, so even a torque that ignores mass must leave the pose unchanged.
    body->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Step(5);
    EXPECT_LT(engine::Quaternion::Angle(unit.transform().rotation(), engine::Quaternion::Identity()), 1e-3f);

    body->MoveRotation(engine::Quaternion::Euler(0, 45, 0));
    Step();
    EXPECT_NEAR(engine::Quaternion::Angle(unit.transform().rotation(), engine::Quaternion::Euler(0, 45, 0)),
                0, 0.01f);
}

TEST_F(PhysicsBodies, TurningUnitKeepsItsGroundContact) {
    // A unit turns about its feet while its capsule's centre is a metre above them.
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
    engine::GameObject& unit = Unit("U", {0, 0, 0}, true);
    Step(50);  // settled on the ground
    // TakeLog also empties the log, so the later check sees only what happens while the unit
    // turns. A contact lost and found again would add a new Hit pair.
    EXPECT_THAT(TakeLog(), ::testing::ElementsAre("Ground.Hit(U)", "U.Hit(Ground)"));
    for (int i = 0; i < 40; ++i) {
        unit.GetComponent<engine::Rigidbody>()->MoveRotation(engine::Quaternion::Euler(0, 7.0f * i, 0));
        Step();
    }
    EXPECT_THAT(TakeLog(), ::testing::IsEmpty());
    EXPECT_NEAR(unit.transform().position().x, 0, 1e-3f);
}

TEST_F(PhysicsBodies, MovedTransformTeleportsADynamicBodyAndDragSlowsIt) {
    engine::Rigidbody& body = Ball("Ball", {0, 0, 0});
    body.drag(5);
    body.velocity({10, 0, 0});
    Step();
    body.transform().position({50, 0, 0});
    Step(10);
    EXPECT_GT(body.transform().position().x, 50.0f);
    // Drag 5 takes 5 * 0.02 = 0.1 of the speed per step, leaving a factor of 0.9. Ten steps give
    // 10 * 0.9^10, about 3.49. Eleven steps have run, so the speed must be below that. The
    // position above 50 shows that the body kept moving after the teleport.
    EXPECT_LT(body.velocity().x, 10 * std::pow(0.9f, 10.0f) + 1e-3f);
}

}  // namespace
}  // namespace tumbleroo::test
