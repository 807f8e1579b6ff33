/*
 * Reshapes the answer of one child, or guards a child with a condition. The child gets at most one
 * Step per tick, and a Step after it has finished starts it afresh, which is how the repeating
 * kinds loop across ticks.
 */
#include "engine/ai/bt/Decorators.h"

namespace engine::bt {

TaskStatus Inverter::OnUpdate() {
    switch (Step(Child())) {
        case TaskStatus::Success:
            return TaskStatus::Failure;
        case TaskStatus::Failure:
            return TaskStatus::Success;
        default:
            return TaskStatus::Running;
    }
}

TaskStatus Repeater::OnUpdate() {
    // A Count of 0 succeeds without running the child at all.
    if (Count >= 0 && mDone >= Count) return TaskStatus::Success;
    const TaskStatus status = Step(Child());
    if (status == TaskStatus::Running) return status;
    ++mDone;
    if (status == TaskStatus::Failure && EndOnFailure) return TaskStatus::Failure;
    // With Count 3 and a child that succeeds at once, two ticks return Running and the third
    // returns Success.
    if (Count >= 0 && mDone >= Count) return TaskStatus::Success;
    return TaskStatus::Running;
}

TaskStatus UntilSuccess::OnUpdate() {
    return Step(Child()) == TaskStatus::Success ? TaskStatus::Success : TaskStatus::Running;
}

TaskStatus UntilFailure::OnUpdate() {
    return Step(Child()) == TaskStatus::Failure ? TaskStatus::Failure : TaskStatus::Running;
}

bool ConditionalAbort::ConditionHolds() {
    Task& condition = *mChildren[0];
    const TaskStatus status = Step(condition);
    // A condition without an answer yet counts as not holding; stopping it makes the next check
    // start afresh.
    if (status == TaskStatus::Running) Stop(condition);
    return status == TaskStatus::Success;
}

TaskStatus ConditionalAbort::OnUpdate() {
    Task& condition = *mChildren[0];
    Task& child = *mChildren[1];
    // With LowerPriority alone, a guard that has passed is not checked again during this run.
    if (!mGuardPassed || Abort != AbortType::LowerPriority) {
        const TaskStatus guard = Step(condition);
        if (guard == TaskStatus::Failure) {
            Stop(child);
            return TaskStatus::Failure;
        }
        if (guard == TaskStatus::Running && !mGuardPassed) return TaskStatus::Running;
        mGuardPassed = true;
    }
    return Step(child);
}

}  // namespace engine::bt
