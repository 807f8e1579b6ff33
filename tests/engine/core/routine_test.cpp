/*
 * Checks when coroutines and timed invokes resume, and what stops them. The waiter's routines
 * either count ticks or note the clock at which they went on; the tests start them, run the world
 * for a stretch and compare. Coroutines end when their object is deactivated, while invokes go on
 * until they are cancelled or the object is destroyed. Frames last 1/60 s, so the run times are
 * chosen a little before or after the moment in question.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class Waiter : public Behaviour {
public:
    std::vector<double> resumedAt;
    int ticks = 0;

    Routine WaitSeconds(float s) {
        co_await WaitForSeconds{s};
        resumedAt.push_back(World::Current().Time().time);
    }
    // Notes the unscaled clock, as that is the one this wait goes by.
    Routine WaitRealtime(float s) {
        co_await WaitForSecondsRealtime{s};
        resumedAt.push_back(World::Current().Time().unscaledTime);
    }
    Routine Forever() {
        for (;;) {
            // Counts before it waits, so merely starting the routine gives one tick.
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Parent() {
        co_await WaitSeconds(0.5f);
        // The awaited routine has already pushed its time, so this marker must come second.
        resumedAt.push_back(-1);
    }
    Routine Named() {
        for (;;) {
            ++ticks;
            co_await WaitForSeconds{0.1f};
        }
    }
    int* sink = nullptr;  // survives the behaviour
    void Tick() {
        ++ticks;
        if (sink) ++*sink;
    }
};

// Starting or invoking by a string finds the method through this registration, so both names must
// be listed here.
const auto kReg =
    Reflect<Waiter>("Waiter").Base<Behaviour>().Method("Named", &Waiter::Named).Method("Tick", &Waiter::Tick);

class Routines : public tumbleroo::test::WorldFixture {
protected:
    // The base fixture is built first, so there is already a world to create this object in.
    Waiter& w = GameObject::Create("W").AddComponent<Waiter>();
};

// A wait of s seconds resumes at the first frame whose time reaches s (frames of 1/60 s).
TEST_F(Routines, WaitForSecondsResumesAtTheFirstFrameAtOrAfterItsTime) {
    for (double s : {0.05, 0.333, 1.0, 2.0, 30.0}) {
        // A world for each case starts the clock at zero again, and the scope makes it the current
        // one in place of the fixture's.
        World fresh;
        World::Scope scope(fresh);
        auto& waiter = GameObject::Create("W").AddComponent<Waiter>();
        waiter.StartCoroutine(waiter.WaitSeconds(static_cast<float>(s)));
        fresh.RunFor(s + 0.1);
        ASSERT_EQ(waiter.resumedAt.size(), 1u) << s;
        // 0.333 s is 19.98 frames, so the wait ends at frame 20. The small subtraction keeps a
        // product that rounding pushed just over a whole number, such as 3 for 0.05 s, from going
        // up to the next frame.
        double expectedFrame = std::ceil(s * 60 - 1e-6);
        EXPECT_NEAR(waiter.resumedAt[0], expectedFrame / 60.0, 1e-6) << s;
    }
}

TEST_F(Routines, RealtimeWaitsIgnoreTheTimeScale) {
    world.MutableTime().timeScale = 0.5;
    w.StartCoroutine(w.WaitSeconds(1));
    w.StartCoroutine(w.WaitRealtime(1));
    // At half speed 1.01 real seconds are 0.505 scaled ones. The scaled wait needs about 2 real
    // seconds, which the second run reaches.
    Run(1.01);
    ASSERT_EQ(w.resumedAt.size(), 1u);  // only the realtime wait
    Run(1.0);
    EXPECT_EQ(w.resumedAt.size(), 2u);
}

TEST_F(Routines, RunSynchronouslyToTheFirstWaitThenOncePerFrame) {
    w.StartCoroutine(w.Forever());
    EXPECT_EQ(w.ticks, 1);
    Frame();
    Frame();
    EXPECT_EQ(w.ticks, 3);
}

TEST_F(Routines, StopForGoodOnDeactivationAndDestruction) {
    w.StartCoroutine(w.Forever());
    w.gameObject().SetActive(false);
    Run(0.1);
    w.gameObject().SetActive(true);
    Run(0.1);
    // The single tick is the one from the start.
    EXPECT_EQ(w.ticks, 1);  // no resume after reactivation
    EXPECT_EQ(world.GetScheduler().RunningRoutineCount(), 0);
    world.Destroy(&w.gameObject());
    Frame();
    EXPECT_EQ(world.GetScheduler().RunningRoutineCount(), 0);
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    w.gameObject().SetActive(false);
    EXPECT_FALSE(w.StartCoroutine(w.Forever()));
    // Calling Forever only makes the routine; its body does not run before StartCoroutine accepts
    // it.
    EXPECT_EQ(w.ticks, 0);
    EXPECT_TRUE(world.LogContains("inactive"));
}

TEST_F(Routines, NestedRoutineIsAwaited) {
    w.StartCoroutine(w.Parent());
    Run(0.49);
    EXPECT_TRUE(w.resumedAt.empty());
    Run(0.05);
    EXPECT_EQ(w.resumedAt.size(), 2u);
    EXPECT_EQ(w.resumedAt[1], -1);
}

TEST_F(Routines, ByNameStartAndStop) {
    w.StartCoroutine("Named");
    Run(0.25);
    int seen = w.ticks;
    w.StopCoroutine("Named");
    Run(0.5);
    EXPECT_EQ(w.ticks, seen);
    // One tick at the start and two more, about 0.1 s apart, fit into 0.25 s.
    EXPECT_EQ(seen, 3);
}

TEST_F(Routines, WaitUntilAndEndOfFrame) {
    bool flag = false;
    int phase = 0;
    struct Local : Behaviour {
        bool* flag;
        int* phase;
        Routine Run() {
            co_await WaitUntil{[this] { return *flag; }};
            *phase = 1;
            co_await WaitForEndOfFrame{};
            *phase = 2;
        }
    };
    auto& l = GameObject::Create("L").AddComponent<Local>();
    l.flag = &flag;
    l.phase = &phase;
    l.StartCoroutine(l.Run());
    Run(0.1);
    EXPECT_EQ(phase, 0);
    flag = true;
    Frame();
    EXPECT_EQ(phase, 2);  // the predicate in step 6, the end of frame in step 11 of the same frame
}

TEST_F(Routines, InvokesRunWhileInactiveAndStopOnDestroy) {
    w.InvokeRepeating("Tick", 0, 1);
    Frame();
    EXPECT_EQ(w.ticks, 1);  // first delay 0: the first frame
    w.gameObject().SetActive(false);
    Run(2.0);
    // One tick from the first frame and two during the 2 s spent inactive.
    EXPECT_EQ(w.ticks, 3);
    EXPECT_TRUE(w.IsInvoking("Tick"));
    int after = 0;
    // The waiter's own counter dies with it, so later ticks are counted in a local that outlives
    // it.
    w.sink = &after;
    world.Destroy(&w.gameObject());
    Frame();
    Run(2.0);
    EXPECT_EQ(after, 0);
}

TEST_F(Routines, RepeatingWithFirstDelayKeepsItsRhythmAndCancels) {
    w.InvokeRepeating("Tick", 1, 1);
    Run(0.99);
    EXPECT_EQ(w.ticks, 0);
    Run(2.02);
    EXPECT_EQ(w.ticks, 3);  // at 1, 2 and 3 s
    w.CancelInvoke("Tick");
    Run(2);
    EXPECT_EQ(w.ticks, 3);
    w.Invoke("Tick", 0.5);
    Run(1);
    // A plain invoke fires once, although the run lasts twice its delay.
    EXPECT_EQ(w.ticks, 4);
    w.Invoke("Missing", 0);
    Frame();
    EXPECT_TRUE(world.LogContains("no method Missing"));
}

}  // namespace
