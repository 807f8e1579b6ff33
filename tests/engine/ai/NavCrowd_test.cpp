/*
 * Moves agents of a NavCrowd over the arena navmesh without a World. Each frame follows the same
 * order: set the target, update the crowd, ask for the movement delta, apply it to the test's own
 * position and report that position back. The test owns the position and the crowd only proposes
 * steps, which is how a unit with its own movement uses it.
 */
#include "engine/ai/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ai/nav/NavMesh.h"
#include "tests/engine/ai/ArenaFixture.h"

namespace engine::nav {
namespace {

constexpr float kDt = 1.0f / 30.0f;

class AiNavCrowd : public ::testing::Test {
protected:
    void SetUp() override {
        mMesh = NavMesh::Load(test::ArenaBytes());
        ASSERT_TRUE(mMesh);
        // Room for eight agents, the limit that the full-crowd test fills.
        mCrowd = std::make_unique<NavCrowd>(*mMesh, 8);
    }

    // The crowd is built on the mesh, so the mesh is declared first and destroyed last.
    std::unique_ptr<NavMesh> mMesh;
    std::unique_ptr<NavCrowd> mCrowd;
};

// Both agents want the same line in opposite directions. Without avoidance they would meet at x =
// 0, so both the sideways deviation and the smallest distance are tracked over all 300 frames.
TEST_F(AiNavCrowd, AgentsWalkingHeadOnDeviateAndPass) {
    Vector3 a{-6, 0, 8}, b{6, 0, 8};
    const Vector3 goalA{6, 0, 8}, goalB{-6, 0, 8};
    const auto idA = mCrowd->AddAgent(a, {});
    const auto idB = mCrowd->AddAgent(b, {});
    ASSERT_TRUE(idA && idB);
    float deviation = 0, closest = 100;
    for (int frame = 0; frame < 300; ++frame) {
        mCrowd->SetTarget(*idA, goalA, 3, 3);
        mCrowd->SetTarget(*idB, goalB, 3, 3);
        mCrowd->Update(kDt);
        a = a + mCrowd->CalculateMovementDelta(*idA, kDt);
        b = b + mCrowd->CalculateMovementDelta(*idB, kDt);
        mCrowd->SetPosition(*idA, a);
        mCrowd->SetPosition(*idB, b);
        deviation = std::max({deviation, std::abs(a.z - 8), std::abs(b.z - 8)});
        closest = std::min(closest, To2D(a - b).Magnitude());
    }
    EXPECT_GT(deviation, 0.3f);
    EXPECT_GT(closest, 0.7f);  // two radii of 0.5, allowing a little squeeze
    EXPECT_GT(a.x, 4.0f);
    EXPECT_LT(b.x, -4.0f);
}

TEST_F(AiNavCrowd, LoneAgentMovesStraightAndStopsOnTarget) {
    Vector3 p{-8, 0, -8};
    const auto id = mCrowd->AddAgent(p, {});
    ASSERT_TRUE(id);
    const Vector3 target{-4, 0, -8};
    // The target is 4 m away, which takes 60 frames at 2 m/s; the other 60 show that the agent
    // stays there.
    for (int frame = 0; frame < 120; ++frame) {
        mCrowd->SetTarget(*id, target, 2, 4);
        mCrowd->Update(kDt);
        const Vector3 delta = mCrowd->CalculateMovementDelta(*id, kDt);
        // The second argument of SetTarget, 2, limits the step, although the third is 4. The small
        // margin is for rounding.
        EXPECT_LE(To2D(delta).Magnitude(), 2 * kDt + 1e-3f) << "frame " << frame;
        p = p + delta;
        mCrowd->SetPosition(*id, p);
    }
    EXPECT_LT(To2D(p - target).Magnitude(), 0.1f);
    EXPECT_LT(To2D(mCrowd->CalculateMovementDelta(*id, kDt)).Magnitude(), 0.01f);
}

TEST_F(AiNavCrowd, AgentStandsWhereItsOwnerIsAlsoAfterAMoveBySomethingElse) {
    Vector3 p{-4, 0, 2};
    const auto id = mCrowd->AddAgent(p, {});
    ASSERT_TRUE(id);
    // The lambda returns nothing because ASSERT_LT leaves it with a plain return; a failure
    // therefore ends the walk, not the test.
    auto walk = [&](Vector3 target, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            mCrowd->SetTarget(*id, target, 2, 2);
            mCrowd->Update(kDt);
            p = p + mCrowd->CalculateMovementDelta(*id, kDt);
            mCrowd->SetPosition(*id, p);
            ASSERT_LT(To2D(mCrowd->Position(*id) - p).Magnitude(), 1e-3f) << "frame " << frame;
        }
    };
    walk({-4, 0, 5}, 30);
    // Knocked aside a little, then carried across the wall: the agent stands where it was put
    // and steers from there.
    p = p + Vector3{-0.4f, 0, 0};
    mCrowd->SetPosition(*id, p);
    EXPECT_LT(To2D(mCrowd->Position(*id) - p).Magnitude(), 1e-3f);
    // From x = -4 to x = 4 in one step, with the wall between them: the crowd must take the new
    // place instead of holding the agent on the old side.
    p = {4, 0, 2};
    mCrowd->SetPosition(*id, p);
    EXPECT_LT(To2D(mCrowd->Position(*id) - p).Magnitude(), 1e-3f);
    // 45 frames at 2 m/s allow 3 m, enough for the 2 m to the target.
    walk({6, 0, 2}, 45);
    EXPECT_GT(p.x, 5.5f);
}

// A handle must not come to mean another agent, even if the crowd uses the freed place again.
TEST_F(AiNavCrowd, RemovedAgentHandleStaysStale) {
    const auto first = mCrowd->AddAgent({-8, 0, -8}, {});
    ASSERT_TRUE(first);
    mCrowd->RemoveAgent(*first);
    const auto second = mCrowd->AddAgent({-7, 0, -8}, {});
    ASSERT_TRUE(second);
    EXPECT_FALSE(mCrowd->Contains(*first));
    EXPECT_TRUE(mCrowd->Contains(*second));
    mCrowd->SetTarget(*first, {0, 0, 0}, 5, 5);  // ignored, not steering the new agent
    mCrowd->Update(kDt);
    EXPECT_EQ(mCrowd->CalculateMovementDelta(*first, kDt), Vector3{});
    // The second agent never got a target, so any movement would mean that the stale handle had
    // steered it.
    EXPECT_EQ(mCrowd->CalculateMovementDelta(*second, kDt), Vector3{});
    EXPECT_EQ(mCrowd->AgentCount(), 1);
}

TEST_F(AiNavCrowd, FullCrowdRefusesMoreAgents) {
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(mCrowd->AddAgent({-8.0f + i, 0, 8}, {}));
    // A full crowd answers with an empty result, so callers have to check it before they use the
    // handle.
    EXPECT_FALSE(mCrowd->AddAgent({0, 0, 8}, {}));
}

}  // namespace
}  // namespace engine::nav
