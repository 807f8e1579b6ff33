/*
 * Checks how tasks run, wait, fail and are abandoned. A task starts at once in the caller and runs
 * to its first unfinished await; from there the world's frames carry it on. Errors travel to
 * whoever awaits the task, or into the log when nobody can. Work still waiting when its task or
 * its world goes away never continues.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class Tasks : public tumbleroo::test::WorldFixture {
protected:
    std::vector<std::string> trace;

    Task<int> Immediate() {
        // There is no await in this body, so the task is finished when the call returns.
        trace.push_back("immediate");
        co_return 7;
    }
    Task<int> Delayed(double seconds, int value) {
        trace.push_back("delayed-start");
        co_await Delay(seconds);
        trace.push_back("delayed-end");
        co_return value;
    }
    Task<int> Failing() {
        co_await Delay(0.1);
        // Thrown only after the wait, so the error arises in a later frame, when the call that
        // made the task has long returned.
        throw std::runtime_error("broken");
    }
};

TEST_F(Tasks, RunSynchronouslyUntilTheFirstUnfinishedAwait) {
    // The coroutine reaches its captures through the lambda object, so the lambda needs a name and
    // must live until the task is done; a temporary would leave them dangling.
    auto outer = [&]() -> Task<int> {
        trace.push_back("outer-start");
        int a = co_await Immediate();  // finished: continues at once
        trace.push_back("after-immediate");
        int b = co_await Delayed(0.5, 3);
        trace.push_back("after-delayed");
        co_return a + b;
    };
    Task<int> t = outer();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"outer-start", "immediate", "after-immediate", "delayed-start"}));
    EXPECT_FALSE(t.IsDone());
    Run(0.49);
    EXPECT_FALSE(t.IsDone());
    // Takes the time from 0.49 to 0.51 s, past the 0.5 s delay; the result is then 7 + 3.
    Run(0.02);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 10);
    EXPECT_EQ(trace.back(), "after-delayed");
}

TEST_F(Tasks, ErrorsReachTheAwaiter) {
    std::string caught;
    auto outer = [&]() -> Task<> {
        try {
            co_await Failing();
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    Task<> t = outer();
    Run(0.2);
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(caught, "broken");
}

struct Clicker : Behaviour {
    int steps = 0;
    FireAndForget OnClick() {
        ++steps;
        co_await Delay(0.1);
        ++steps;
        throw std::runtime_error("handler failed");
    }
};

TEST_F(Tasks, FireAndForgetLogsEscapedErrorsWithTheClassPrefix) {
    auto& c = GameObject::Create("C").AddComponent<Clicker>();
    // Nothing is returned to wait on, so the later throw can only show up in the log.
    c.OnClick();
    EXPECT_EQ(c.steps, 1);
    Run(0.2);
    EXPECT_EQ(c.steps, 2);
    EXPECT_TRUE(world.LogContains("Clicker: handler failed"));
}

TEST_F(Tasks, TaskSourceResumesInTheFrameNotInsideTheProducer) {
    TaskSource<int> source;
    std::vector<int> got;
    auto waiter = [&]() -> Task<> { got.push_back(co_await source.GetTask()); };
    Task<> t = waiter();
    source.SetResult(5);
    // The waiter is suspended on the source; setting the result does not run it inside this call,
    // and the next frame does.
    EXPECT_TRUE(got.empty());
    Frame();
    EXPECT_EQ(got, std::vector<int>{5});
}

TEST_F(Tasks, DroppingAnUnfinishedTaskCancelsItsWait) {
    { Task<int> t = Delayed(0.1, 1); }
    // The task went away at the closing brace with its wait unfinished. Running well past 0.1 s
    // shows that the body never reaches "delayed-end".
    Run(0.3);
    EXPECT_EQ(trace, std::vector<std::string>{"delayed-start"});
}

TEST(TaskTeardown, AWorldEndsUnfinishedWork) {
    // Lives outside the block so that it can still be read after the world is gone.
    int finished = 0;
    {
        World world;
        World::Scope scope(world);
        struct Worker : Behaviour {
            int* finished;
            FireAndForget Work() {
                co_await Delay(100);
                ++*finished;
            }
        };
        auto& w = GameObject::Create("W").AddComponent<Worker>();
        w.finished = &finished;
        w.Work();
        // Stops far short of the 100 s delay, so the work is still waiting when the world ends.
        world.RunFor(0.5);
    }  // the sanitizers catch a leak or a dangling resume here
    EXPECT_EQ(finished, 0);
}

}  // namespace
