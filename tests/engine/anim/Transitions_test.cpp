/*
 * Sets animator parameters and steps the world to see which state changes follow. Conditions are
 * looked at when the world steps, so a test sets a parameter, takes one short step and then reads
 * the current or next state. The last test takes no steps and checks how wrong names, types and
 * layer numbers are reported.
 */
#include <gmock/gmock.h>

#include "tests/engine/anim/AnimatorFixture.h"

namespace tumbleroo::test {
namespace {

class AnimatorTransitions : public AnimatorFixture {};

TEST_F(AnimatorTransitions, BoolStartsAFadeAndItsNegationCutsBack) {
    engine::Animator& animator = Animated();
    Seconds(0.1);
    animator.SetBool("Move", true);
    EXPECT_TRUE(animator.GetBool("Move"));
    world.Step(0.05);
    ASSERT_TRUE(animator.IsInTransition(0));  // 0.2 of Idle's 1 s
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_EQ(Next(animator), "Run");
    // The fade takes 0.2 s, so this covers it whatever part the step above used up.
    Seconds(0.2);
    EXPECT_EQ(Current(animator), "Run");
    EXPECT_FALSE(animator.IsInTransition(0));

    animator.SetBool("Move", false);
    world.Step(0.05);
    EXPECT_EQ(Current(animator), "Idle");  // duration 0: at once
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(AnimatorTransitions, TriggerFiresFromAnyStateOnceAndExitTimeReturns) {
    engine::Animator& animator = Animated();
    animator.SetTrigger("Attack");
    world.Step(0.05);
    EXPECT_EQ(Current(animator), "Attack");
    EXPECT_FALSE(animator.GetBool("Attack"));  // consumed by the transition
    Seconds(0.5);
    EXPECT_EQ(Current(animator), "Attack");  // not re-entered every frame
    // The step that entered Attack adds nothing to its time; only the 0.5 s after it counts.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);

    Seconds(0.4);  // crosses the exit time 0.9: a 0.1 s fade back to idle
    EXPECT_EQ(Current(animator), "Attack");
    EXPECT_EQ(Next(animator), "Idle");
    Seconds(0.1);
    EXPECT_EQ(Current(animator), "Idle");

    animator.SetTrigger("Attack");
    // No step lies between the two calls, so the transition never sees the trigger set.
    animator.ResetTrigger("Attack");
    world.Step(0.05);
    EXPECT_EQ(Current(animator), "Idle");
}

TEST_F(AnimatorTransitions, IntegerConditionOnASecondLayer) {
    engine::Animator& animator = Animated();
    EXPECT_EQ(animator.layerCount(), 2);
    EXPECT_EQ(animator.GetLayerName(1), "Upper");
    EXPECT_EQ(animator.GetLayerIndex("Upper"), 1);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.5f);
    EXPECT_EQ(animator.GetInteger("Automatic"), 1);
    world.Step(0.05);
    EXPECT_EQ(Current(animator, 1), "Aim");
    animator.SetInteger("Automatic", 2);
    world.Step(0.05);
    EXPECT_EQ(Current(animator, 1), "Reload");
    EXPECT_EQ(Current(animator, 0), "Idle");  // layers are independent
}

TEST_F(AnimatorTransitions, UnknownParametersAndLayersAreReportedNotFatal) {
    engine::Animator& animator = Animated();
    for (int i = 0; i < 3; ++i) animator.SetFloat("AttackSpeed", 1.5f);
    animator.SetInteger("Move", 3);  // a bool, not an int
    // The rejected SetFloat stores nothing, and reading an unknown name yields 0.
    EXPECT_EQ(animator.GetFloat("AttackSpeed"), 0);
    int warnings = 0;
    // Each matching line adds true, that is 1; the three calls above should leave a single line.
    for (const auto& line : world.CapturedLog())
        warnings += line.find("Animator: SetFloat") != std::string::npos;
    EXPECT_EQ(warnings, 1);  // once per name, not every frame
    EXPECT_TRUE(world.LogContains("Animator: SetInteger"));
    // A layer beyond the two that exist gives an info whose hash is 0.
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(7).fullPathHash, 0);
    EXPECT_TRUE(world.LogContains("Animator: layer 7 is out of range"));
}

}  // namespace
}  // namespace tumbleroo::test
