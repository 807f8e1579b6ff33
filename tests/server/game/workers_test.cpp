// [server][game] Work off the loop: jobs on the worker threads, completions only on the loop's own
// thread and only when it asks, one thread keeping the order, and queued jobs finished at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/game/Workers.h"

namespace tumbleroo::test {
namespace {

TEST(ThreadWorkers, CompletionsRunOnTheLoopInTheOrderOfOneThread) {
    server::ThreadWorkers workers(1);
    const auto loop = std::this_thread::get_id();
    std::atomic<int> ran{0};
    std::vector<int> done;
    bool offLoop = true, onLoop = true;
    for (int i = 0; i < 20; ++i)
        workers.Submit(
            [&, i] {
                offLoop = offLoop && std::this_thread::get_id() != loop;
                ran = i + 1;
            },
            [&, i] {
                onLoop = onLoop && std::this_thread::get_id() == loop;
                done.push_back(i);
            });
    while (ran < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(done.empty()) << "a completion ran before the loop asked";
    workers.RunCompletions();
    ASSERT_EQ(done.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(done[i], i);
    EXPECT_TRUE(offLoop);
    EXPECT_TRUE(onLoop);
}

TEST(ThreadWorkers, QueuedJobsFinishWhenTheWorkersEnd) {
    std::atomic<int> ran{0};
    {
        server::ThreadWorkers workers(2);
        for (int i = 0; i < 50; ++i) workers.Submit([&] { ++ran; }, [] {});
    }
    EXPECT_EQ(ran, 50);
}

}  // namespace
}  // namespace tumbleroo::test
