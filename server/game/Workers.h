#pragma once
// Work the game server does off its loop (password hashes, commits to the account store). A job runs
// elsewhere; its completion runs on the loop, inside RunCompletions, so completions touch the
// server's state without locks and the loop never waits for a job.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tumbleroo::server {

class Workers {
public:
    using Job = std::function<void()>;   // runs off the loop
    using Done = std::function<void()>;  // runs on the loop, after its job
    virtual ~Workers() = default;
    virtual void Submit(Job job, Done done) = 0;
    // Runs the completions of the jobs finished so far; the loop calls it.
    virtual void RunCompletions() = 0;
};

// Jobs on a fixed set of threads; with one thread they run in the order they were submitted. The
// destructor lets the queued jobs finish (a commit is never cut short) and drops their completions.
class ThreadWorkers final : public Workers {
public:
    explicit ThreadWorkers(size_t threads);
    ~ThreadWorkers() override;
    ThreadWorkers(const ThreadWorkers&) = delete;
    ThreadWorkers& operator=(const ThreadWorkers&) = delete;

    void Submit(Job job, Done done) override;
    void RunCompletions() override;
    // Called on the worker thread after each job, so a loop that sleeps on its sockets wakes for the
    // completion instead of finding it at the end of its nap. Set before the first Submit.
    void OnFinished(std::function<void()> notify) { mNotify = std::move(notify); }

private:
    void Run();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::pair<Job, Done>> mJobs;
    std::vector<Done> mFinished;
    bool mStopping = false;
    std::function<void()> mNotify;
    std::vector<std::thread> mThreads;
};

// Jobs run on the loop itself, in submission order, inside RunCompletions: a server in a test
// harness answers deterministically one service later. Held, nothing runs until released, which
// lets a test look at the server while work is outstanding.
class LoopWorkers final : public Workers {
public:
    void Submit(Job job, Done done) override;
    void RunCompletions() override;
    void Hold(bool held) { mHeld = held; }
    size_t Waiting() const { return mJobs.size(); }

private:
    std::deque<std::pair<Job, Done>> mJobs;
    bool mHeld = false;
};

}  // namespace tumbleroo::server
