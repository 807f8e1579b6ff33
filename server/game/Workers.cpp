/*
 * Queues each job with its completion and runs them in one of two ways. ThreadWorkers runs the job
 * on a thread and moves the completion to mFinished for the loop, with both queues under mMutex;
 * LoopWorkers runs the two back to back in RunCompletions.
 */
#include "server/game/Workers.h"

namespace tumbleroo::server {

ThreadWorkers::ThreadWorkers(size_t threads) {
    for (size_t i = 0; i < threads; ++i) mThreads.emplace_back([this] { Run(); });
}

ThreadWorkers::~ThreadWorkers() {
    {
        std::lock_guard lock(mMutex);
        // Set under the lock, so a thread that has just tested the condition cannot miss the
        // wake-up.
        mStopping = true;
    }
    mWake.notify_all();
    for (auto& t : mThreads) t.join();
}

void ThreadWorkers::Submit(Job job, Done done) {
    {
        std::lock_guard lock(mMutex);
        mJobs.emplace_back(std::move(job), std::move(done));
    }
    mWake.notify_one();
}

void ThreadWorkers::Run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
        if (mJobs.empty()) return;  // stopping, and nothing left to do
        auto [job, done] = std::move(mJobs.front());
        mJobs.pop_front();
        // Unlocked while the job runs, so Submit and the other threads need not wait for it.
        lock.unlock();
        job();
        lock.lock();
        mFinished.push_back(std::move(done));
        // mMutex is held here, so the callback must not call Submit or RunCompletions.
        if (mNotify) mNotify();
    }
}

void ThreadWorkers::RunCompletions() {
    std::vector<Done> finished;
    {
        std::lock_guard lock(mMutex);
        // Swapped out under the lock and run after it is released, so a completion may call
        // Submit.
        finished.swap(mFinished);
    }
    for (auto& done : finished) done();
}

void LoopWorkers::Submit(Job job, Done done) {
    mJobs.emplace_back(std::move(job), std::move(done));
}

void LoopWorkers::RunCompletions() {
    // Only what was waiting when the loop came here: completions may submit more, for the next time.
    for (size_t n = mJobs.size(); n > 0 && !mHeld && !mJobs.empty(); --n) {
        auto [job, done] = std::move(mJobs.front());
        mJobs.pop_front();
        job();
        done();
    }
}

}  // namespace tumbleroo::server
