/*
 * Drives tweens frame by frame on the test world's clock and checks the values, callbacks and
 * counts they leave behind. Tweens are created through the static calls and configured by
 * chaining, then frames are run and the results read from locals that the callbacks captured by
 * reference. TweenManager holds the running tweens, so the tests ask it for the active count or
 * clear it between table rows. Time is counted in frames of 1/60 s, which lets due moments be
 * checked to the exact frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class TweenTest : public tumbleroo::test::WorldFixture {
protected:
    // Rounds to the nearest frame, so a product that lands just under a whole number is not cut
    // down by one: 0.25 s gives 15.
    int Frames(double seconds) const { return static_cast<int>(seconds * 60 + 0.5); }
    void FramesOf(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

TEST_F(TweenTest, ValuesFollowTheEaseOnTheVirtualClock) {
    struct Case {
        Ease ease;
        float delay;
        double at;  // seconds after creation
        float expected;
    } cases[] = {
        {Ease::Linear, 0, 0.5, 0.5f},       {Ease::Linear, 0.5f, 0.25, -1},  // still waiting: untouched
        {Ease::Linear, 0.5f, 1.0, 0.5f},    {Ease::Unset, 0, 0.5, 0.75f},    // the default, OutQuad
        {Ease::InQuad, 0, 0.5, 0.25f},      {Ease::InCubic, 0, 0.5, 0.125f},
        {Ease::OutCubic, 0, 0.5, 0.875f},   {Ease::InOutSine, 0, 0.25, 0.14645f},
        {Ease::InOutQuad, 0, 0.75, 0.875f}, {Ease::InSine, 0, 1.0, 1},
        {Ease::OutBounce, 0, 2.0, 1},  // long done: the end value
    };
    for (const Case& c : cases) {
        // Lies outside the tween's range of 0 to 1, so a row that still reads -1 proves the setter
        // was not called.
        float value = -1;
        Tweens::Float(0, 1, 1, [&](float v) { value = v; })->SetEase(c.ease).SetDelay(c.delay);
        // With a delay of 0.5 s, one second of frames leaves 0.5 s of progress, hence 0.5 on the
        // linear ease. The default ease at half time gives 1 - 0.5 * 0.5 = 0.75.
        FramesOf(Frames(c.at));
        EXPECT_NEAR(value, c.expected, 1e-3) << static_cast<int>(c.ease) << " at " << c.at;
        // The setter writes to a local of this iteration, so the tween must be gone before that
        // local is.
        world.Get<TweenManager>().KillAll();
    }
}

TEST_F(TweenTest, FirstStepIsOnALaterFrameAndCompletionOnTheDueFrame) {
    std::vector<long long> updates;
    int completes = 0;
    auto tween = Tweens::Float(0, 1, 0.5f, [&](float) { updates.push_back(Time::frameCount()); });
    tween->SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    // Creating the tween does not call the setter; the first value arrives on frame 1.
    EXPECT_TRUE(updates.empty());
    FramesOf(29);
    EXPECT_EQ(completes, 0);
    Frame();  // 30 frames of 1/60 s: due
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates.front(), 1);
    EXPECT_EQ(updates.size(), 30u);
    // The handle can still be asked about its state after the tween has ended.
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    FramesOf(5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        double at;
        float expected;
    } cases[] = {{LoopType::Restart, 1.25, 0.25f},     {LoopType::Yoyo, 1.25, 0.75f},
                 {LoopType::Incremental, 1.25, 1.25f}, {LoopType::Yoyo, 3.0, 1},
                 {LoopType::Restart, 3.0, 1},          {LoopType::Incremental, 5.0, 3}};
    for (const Case& c : cases) {
        float value = -1;
        // At 1.25 s the second loop is a quarter done: Restart gives 0.25, Yoyo runs back to 0.75
        // and Incremental adds the finished loop for 1.25. At 3.0 s the third Yoyo loop has run
        // forward, so it ends at 1, and at 5.0 s Incremental rests at 3.
        Tweens::Float(0, 1, 1, [&](float v) { value = v; })->SetEase(Ease::Linear).SetLoops(3, c.type);
        FramesOf(Frames(c.at));
        EXPECT_NEAR(value, c.expected, 1e-3) << static_cast<int>(c.type) << " at " << c.at;
        world.Get<TweenManager>().KillAll();
    }
}

TEST_F(TweenTest, KillByIdOrTargetEndsWithoutCompletingAndIsSafeInCallbacks) {
    GameObject& window = GameObject::Create("Window");
    int completes = 0, updatesOfB = 0;
    // A's completion kills B and A's own id: neither runs again and nothing breaks.
    Tweens::Float(0, 1, 0.1f, nullptr)->SetId(window.GetInstanceID()).OnComplete([&] {
        ++completes;
        // Kill returns how many tweens it ended, here just B.
        EXPECT_EQ(Tweens::Kill("b"), 1);
        Tweens::Kill(window.GetInstanceID());
    });
    Tweens::Float(0, 1, 1, nullptr)->SetId("b").OnUpdate([&] { ++updatesOfB; });
    Run(0.2);
    // A completed at 0.1 s, so B is already dead here and its count must not grow any more.
    int seenB = updatesOfB;
    Run(0.5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updatesOfB, seenB);
    EXPECT_FALSE(Tweens::IsTweening("b"));

    // A tween killing itself from its own update never completes.
    int selfCompletes = 0;
    Tweens::Float(0, 1, 1, nullptr)->SetId("self").OnUpdate([] { Tweens::Kill("self"); }).OnComplete([&] {
        ++selfCompletes;
    });
    // Longer than the 1 s duration, so a tween that survived its own kill would have completed by
    // now.
    Run(2);
    EXPECT_EQ(selfCompletes, 0);

    // Killing by target takes the object's transform tweens; complete=true jumps to the end.
    Tweens::Move(window.transform(), {10, 0, 0}, 5);
    Tweens::Scale(window.transform(), {2, 2, 2}, 5)->SetId("grow");
    Run(0.1);
    EXPECT_EQ(Tweens::Kill("grow", true), 1);
    EXPECT_EQ(window.transform().localScale(), Vector3(2, 2, 2));
    // Only the move is left to count, since the scale tween ended in the kill before.
    EXPECT_EQ(Tweens::Kill(window), 1);
    Vector3 stopped = window.transform().position();
    Run(1);
    EXPECT_EQ(window.transform().position(), stopped);
    EXPECT_EQ(world.Get<TweenManager>().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallsInUnscaledTimeIgnoreTheTimeScale) {
    // At half speed one scaled second takes 120 frames, while the call in unscaled time is due
    // after 60.
    Time::timeScale(0.5f);
    long long realFrame = 0, scaledFrame = 0;
    Tweens::DelayedCall(
        1, [&] { realFrame = Time::frameCount(); }, true)
        ->SetId("Revive");
    Tweens::DelayedCall(1, [&] { scaledFrame = Time::frameCount(); });
    Run(3);
    EXPECT_EQ(realFrame, 60);
    EXPECT_EQ(scaledFrame, 120);

    // A delayed call killed by its id never fires.
    bool fired = false;
    Tweens::DelayedCall(
        0.5f, [&] { fired = true; }, true)
        ->SetId("42ShowTime");
    Run(0.25);
    Tweens::Kill("42ShowTime");
    Run(1);
    EXPECT_FALSE(fired);
}

TEST_F(TweenTest, TweensOfDestroyedTargetsEndQuietly) {
    GameObject& box = GameObject::Create("Box");
    int calls = 0;
    // Both callbacks raise the same counter, so a late update and a late completion would each
    // show up below.
    Tweens::Move(box.transform(), {5, 0, 0}, 1)->OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Run(0.25);
    int before = calls;
    world.Destroy(&box);
    Run(1);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(world.Get<TweenManager>().ActiveCount(), 0);
    EXPECT_TRUE(world.CapturedLog().empty());
}

TEST_F(TweenTest, ErrorsInCallbacksAreLoggedAndTheTweenGoesOn) {
    int completes = 0;
    Tweens::Float(0, 1, 0.1f, nullptr)
        ->SetId("bad")
        .OnUpdate([] { throw std::runtime_error("boom"); })
        .OnComplete([&] { ++completes; });
    // The 0.1 s tween spans several frames whose update callback throws, and completion must still
    // come exactly once.
    Run(0.5);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(world.LogContains("Tween: update callback of [bad]: boom"));
}

}  // namespace
