/*
 * Plays states of the fixture's animator, lets world time pass and reads the state info back, to
 * pin down how normalised time runs. That time is elapsed seconds times the speeds, divided by the
 * state's length, and it keeps counting past 1. The parameterised suite checks this case by case;
 * the plain tests add restarting, cross-fading and speed changes.
 */
#include <gmock/gmock.h>

#include "tests/engine/anim/AnimatorFixture.h"

namespace tumbleroo::test {
namespace {

struct TimeCase {
    const char* state;
    float start;     // normalised time given to Play
    double seconds;  // then played for
    float expected;  // normalised time read back
    const char* why;
};

class AnimatorStateTime : public AnimatorFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(AnimatorStateTime, NormalisedTimeCountsPlaysAndOneShotsHold) {
    const TimeCase& c = GetParam();
    engine::Animator& animator = Animated();
    animator.SetBool("Move", std::string(c.state) == "Run");  // else Run goes back to Idle
    animator.Play(c.state, 0, c.start);
    Seconds(c.seconds);
    engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(Current(animator), c.state) << c.why;
    EXPECT_NEAR(info.normalizedTime, c.expected, 1e-4f) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorStateTime,
    ::testing::Values(TimeCase{"Idle", 0, 0.5, 0.5f, "half a loop"},
                      TimeCase{"Idle", 0.9f, 0.3, 1.2f, "a loop crosses 1 and its integer part counts it"},
                      TimeCase{"Idle", 0, 3.25, 3.25f, "three loops"},
                      TimeCase{"Dead", 0.8f, 0.8, 1.2f, "a one-shot goes on counting past its end"},
                      TimeCase{"Dead", 0, 6, 3.0f, "and stays in place with nothing to leave by"},
                      TimeCase{"Run", 0, 0.25, 0.5f, "length 0.5 at MoveSpeed 1"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(AnimatorStateTime, PlayingAgainRestartsAndKeepTimeLeavesAPlayingStateAlone) {
    engine::Animator& animator = Animated();
    animator.Play("Dead", 0, 0);
    Seconds(0.8);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(0).loop);

    animator.Play("Dead");  // already playing: untouched
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    animator.Play("Dead", 0, 0);  // an explicit time re-enters it
    // No step runs between Play and this read, so Play itself must set the new time.
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    animator.Play("Base.Idle");  // by full path; not playing, so from 0
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Base.Idle"));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).fullPathHash,
              engine::Animator::StringToHash("Base.Idle"));

    animator.Play("Reload");  // layer -1 finds the layer that has it
    EXPECT_EQ(Current(animator, 1), "Reload");
    animator.Play("Nowhere");
    EXPECT_TRUE(world.LogContains("Animator: Play: no state"));
}

TEST_F(AnimatorStateTime, CrossFadeKeepsTheSourceCurrentUntilItCompletes) {
    engine::Animator& animator = Animated();
    Seconds(0.5);
    // The fade length is a fraction of the source state, here 0.5 s, while both states go on
    // playing. Halfway, after 0.25 s, Idle is at 0.5 + 0.25 = 0.75 and Dead, 2 s long, at 0.125.
    animator.CrossFade("Dead", 0.5f);  // half of Idle's 1 s
    Seconds(0.25);
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
    ASSERT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(Next(animator), "Dead");
    EXPECT_NEAR(animator.GetNextAnimatorStateInfo(0).normalizedTime, 0.125f, 1e-4f);
    EXPECT_NEAR(animator.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-4f);

    Seconds(0.25);
    EXPECT_EQ(Current(animator), "Dead");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
    EXPECT_FALSE(animator.IsInTransition(0));
    // With the fade over there is no next state, and its info reads back with a zero hash.
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).shortNameHash, 0);
}

TEST_F(AnimatorStateTime, SpeedParameterAndAnimatorSpeedScaleTheClock) {
    engine::Animator& animator = Animated();
    // Run is left for Idle when Move is false, so it must be set before the clock runs.
    animator.SetBool("Move", true);
    animator.Play("Run", 0, 0);
    animator.SetFloat("MoveSpeed", 2);
    Seconds(0.25);
    // 0.25 s at speed 2 over a length of 0.5 s is one whole play.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4f);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).speedMultiplier, 2);

    animator.speed(0.5f);
    Seconds(0.25);
    // The two speeds multiply: 0.25 * 2 * 0.5 / 0.5 adds 0.5 to the 1.0 reached before.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);

    animator.enabled(false);  // a disabled animator does not move on
    Seconds(0.25);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace tumbleroo::test
