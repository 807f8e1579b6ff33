/*
 * Checks shake and path tweens by advancing a world in time and comparing the transform with known
 * positions. The shake tests build their own worlds and seed the random source before making the
 * tween, because its offsets come from there. The path tests run in the shared world fixture.
 * Besides the motion, the tests read the points a tween has worked out in advance, as offsets for
 * a shake and samples for a path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tweens.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The camera's positions over a shake in a fresh world seeded with `seed`.
std::vector<Vector3> ShakeTrace(uint64_t seed) {
    // Each trace gets a world of its own, made current by the scope because Create and
    // ShakePosition take no world. Nothing carries over between calls, so only the seed can make
    // two traces differ.
    World world;
    World::Scope scope(world);
    world.Get<Random>().Seed(seed);
    GameObject& rig = GameObject::Create("Rig");
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetParent(&rig.transform());
    cam.transform().localPosition({0, 1, 0});
    Tweens::ShakePosition(cam.transform(), 0.5f, {0.3f, 0.3f, 0.3f}, 10, 90, false, true);
    std::vector<Vector3> trace;
    // 40 steps of 1/60 s are about 0.67 s, longer than the 0.5 s shake, so the last entry shows
    // where the camera comes to rest.
    for (int i = 0; i < 40; ++i) {
        world.Step(1.0 / 60.0);
        trace.push_back(cam.transform().localPosition());
    }
    return trace;
}

TEST(TweenShake, SameSeedSameShakeAndItEndsWhereItStarted) {
    std::vector<Vector3> a = ShakeTrace(7), b = ShakeTrace(7), c = ShakeTrace(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    ExpectNear(a.back(), {0, 1, 0});
    float largest = 0;
    for (const Vector3& p : a) largest = std::max(largest, (p - Vector3(0, 1, 0)).Magnitude());
    // The lower bound rules out a shake that never moves. The upper one is the diagonal of 0.3 on
    // each of three axes, about 0.52, plus a little for float error.
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 0.3f * std::sqrt(3.0f) + 1e-4f);
}

TEST(TweenShake, OffsetsFadeOutAndSnap) {
    World world;
    World::Scope scope(world);
    world.Get<Random>().Seed(3);
    GameObject& cam = GameObject::Create("Camera");
    auto faded = Tweens::ShakePosition(cam.transform(), 1, {2, 2, 2}, 10, 90, false, true);
    const auto& offsets = faded->offsets();
    ASSERT_EQ(offsets.size(), 11u);  // start, 9 offsets, back to the start
    EXPECT_EQ(offsets.front(), Vector3::Zero());
    EXPECT_EQ(offsets.back(), Vector3::Zero());
    EXPECT_GT(offsets[1].Magnitude(), offsets[9].Magnitude());
    // The last two arguments are swapped against the call above: this shake snaps to whole numbers
    // and does not fade.
    auto snapped = Tweens::ShakePosition(cam.transform(), 1, {2, 2, 2}, 10, 90, true, false);
    for (const Vector3& o : snapped->offsets()) {
        EXPECT_EQ(o.x, std::round(o.x));
        EXPECT_EQ(o.z, std::round(o.z));
    }
}

class TweenPath : public tumbleroo::test::WorldFixture {};

TEST_F(TweenPath, StraightPathRunsAtConstantSpeedAndLooksAhead) {
    GameObject& bullet = GameObject::Create("Bullet");
    // The path starts where the transform stands, at the origin, so two waypoints make two
    // segments of 10 units. 20 units in 2 seconds is 5 units per half second.
    auto path = Tweens::Path(bullet.transform(), {{10, 0, 0}, {10, 0, 10}}, 2, PathType::Linear);
    // Looking ahead turns the bullet toward a point slightly further along the path. The heading
    // is therefore not checked at the corner, where that point is already on the next segment.
    path->SetLookAhead(0.01f).SetEase(Ease::Linear);
    Run(0.5);
    ExpectNear(bullet.transform().position(), {5, 0, 0});
    ExpectNear(bullet.transform().forward(), {1, 0, 0});
    Run(0.5);
    ExpectNear(bullet.transform().position(), {10, 0, 0});
    Run(0.5);
    ExpectNear(bullet.transform().position(), {10, 0, 5});
    ExpectNear(bullet.transform().forward(), {0, 0, 1});
    Run(0.5);
    ExpectNear(bullet.transform().position(), {10, 0, 10});
    ExpectNear(bullet.transform().forward(), {0, 0, 1});  // past the end: along the last segment
    EXPECT_EQ(path->samples().size(), 21u);               // 10 per segment and the end point
}

TEST_F(TweenPath, CatmullRomPassesThroughEveryWaypointFromWhereTheTransformStands) {
    GameObject& bullet = GameObject::Create("Bullet");
    bullet.transform().position({0, 1, 0});
    std::vector<Vector3> points{{-0.5f, 1, 3}, {0.5f, 1, 6}, {0, 1, 9}};
    auto path = Tweens::Path(bullet.transform(), points, 1, PathType::CatmullRom);
    path->SetEase(Ease::Linear);
    Frame();
    const auto& samples = path->samples();
    ASSERT_EQ(samples.size(), 31u);
    ExpectNear(samples[0], {0, 1, 0});
    // Sample 0 is the start and each segment adds 10, so waypoint 0 is sample 10 and waypoint 2 is
    // sample 30, the last of 31.
    for (size_t i = 0; i < points.size(); ++i) ExpectNear(samples[(i + 1) * 10], points[i]);
    // Between waypoints the curve bends away from the straight line.
    Vector3 straight = Vector3::Lerp({0, 1, 0}, points[0], 0.5f);
    // Sample 5 is halfway through the first segment, so it is compared with the midpoint of the
    // straight line, (-0.25, 1, 1.5).
    EXPECT_GT((samples[5] - straight).Magnitude(), 0.01f);
    // Together with the frame already run this passes the 1 second duration, so the bullet must
    // stay on the last waypoint.
    Run(1);
    ExpectNear(bullet.transform().position(), {0, 1, 9});
}

}  // namespace
