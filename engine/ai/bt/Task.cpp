/*
 * Takes a task through start, update and end, and keeps the life record that its wrapped callbacks
 * check.
 */
#include "engine/ai/bt/Task.h"

#include "engine/core/Reflect.h"

namespace engine::bt {

Task::Task() : mLife(std::make_shared<Life>()) {}
Task::~Task() = default;

TaskStatus Task::Run() {
    if (!mRunning) {
        // Marked as running before OnStart, so a task that throws there still gets its OnEnd when
        // stopped. The new run number shuts out callbacks wrapped in earlier runs.
        mRunning = true;
        ++mLife->Run;
        mLife->Running = true;
        OnStart();
    }
    const TaskStatus status = OnUpdate();
    mStatus = status;
    if (status != TaskStatus::Running) End();
    return status;
}

void Task::End() {
    // Cleared before OnEnd, so a WhileRunning callback fired from there is dropped.
    mRunning = false;
    mLife->Running = false;
    OnEnd();
}

void Task::Abort() {
    if (!mRunning) return;
    AbortChildren();
    End();
}

namespace {
const auto kTaskType = Reflect<Task>("engine.bt.Task");
const auto kActionType = Reflect<Action>("engine.bt.Action").Base<Task>();
const auto kConditionalType = Reflect<Conditional>("engine.bt.Conditional").Base<Task>();
}  // namespace

}  // namespace engine::bt
