/*
 * Pins down the sign and axis conventions of the rotations, and the limits and wrapping of the
 * scalar, vector and colour helpers. Rotated unit vectors are compared with a tolerance, since the
 * results carry rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Math, RotationsFollowTheLeftHandedYUpConvention) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());  // yaw turns +Z to +X
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());   // pitch looks down
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::LookRotation({1, 0, 1}) * Vector3::Forward(), Vector3(1, 0, 1).Normalized());
    // The yaw comes back as 200 and not as -160.
    ExpectNear(Quaternion::Euler(30, 200, 10).EulerAngles(), {30, 200, 10});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 45, 0)), 45, 1e-3);
    ExpectNear(
        Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 30).EulerAngles(),
        {0, 30, 0});
}

TEST(Math, ScalarAndVectorHelpers) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // Takes the short way across 360: +20 instead of -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // A step of 5 is longer than the distance of 1, so it stops on the target.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5), {0, 0, 1});
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90, 1e-3);
    // The limit is in radians, so a quarter of PI stops halfway through the right angle.
    ExpectNear(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), Mathf::PI / 4, 0),
               Vector3(1, 0, 1).Normalized());
    auto c = Color::FromHtml("#FF000080");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ToHtmlRGBA(), "FF000080");
    EXPECT_FALSE(Color::FromHtml("#GG0000"));
}

}  // namespace
