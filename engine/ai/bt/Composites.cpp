/*
 * Decides which children run in a tick and turns their answers into the parent's own. The
 * sequential kinds share one loop that walks an order list from a kept position; they differ in
 * the answer that stops the loop and in how the list is ordered. The parallel kind keeps one
 * result per child instead. OnStart has to run before OnUpdate, since it sizes that state.
 */
#include "engine/ai/bt/Composites.h"

#include <algorithm>
#include <numeric>

#include "engine/ai/bt/Decorators.h"
#include "engine/ai/bt/Tree.h"

namespace engine::bt {

void SequentialComposite::Order(std::vector<std::size_t>&) {}

void SequentialComposite::OnStart() {
    mOrder.resize(mChildren.size());
    std::iota(mOrder.begin(), mOrder.end(), std::size_t{0});
    Order(mOrder);
    mCurrent = 0;
}

// With position 2 running and a guard at 0 whose condition succeeds, position 2 is stopped and
// OnUpdate goes on from 0. The earliest matching guard wins.
bool SequentialComposite::RestartFromHigherPriority() {
    if (mCurrent >= mOrder.size() || !mChildren[mOrder[mCurrent]]->IsRunning()) return false;
    for (std::size_t j = 0; j < mCurrent; ++j) {
        auto* guard = dynamic_cast<ConditionalAbort*>(mChildren[mOrder[j]]);
        if (guard && guard->AbortsLowerPriority() && guard->ConditionHolds()) {
            Stop(*mChildren[mOrder[mCurrent]]);
            mCurrent = j;
            return true;
        }
    }
    return false;
}

TaskStatus SequentialComposite::OnUpdate() {
    const TaskStatus decisive = Decisive();
    // A sequence needs no such check: it only gets past children that have already succeeded.
    if (decisive == TaskStatus::Success) RestartFromHigherPriority();
    while (mCurrent < mOrder.size()) {
        const TaskStatus status = Step(*mChildren[mOrder[mCurrent]]);
        if (status == TaskStatus::Running) return status;
        if (status == decisive) return status;
        ++mCurrent;
    }
    return decisive == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
}

void RandomSequence::Order(std::vector<std::size_t>& order) {
    std::shuffle(order.begin(), order.end(), Owner().Random());
}

void RandomSelector::Order(std::vector<std::size_t>& order) {
    std::shuffle(order.begin(), order.end(), Owner().Random());
}

void Parallel::OnStart() {
    mResults.assign(mChildren.size(), TaskStatus::Inactive);
}

TaskStatus Parallel::OnUpdate() {
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        // Stepping a child that has succeeded would start it a second time within the same run.
        if (mResults[i] == TaskStatus::Success) continue;
        mResults[i] = Step(*mChildren[i]);
        if (mResults[i] == TaskStatus::Failure) {
            for (Task* child : mChildren) Stop(*child);
            return TaskStatus::Failure;
        }
    }
    const bool allDone =
        std::all_of(mResults.begin(), mResults.end(), [](TaskStatus s) { return s == TaskStatus::Success; });
    return allDone ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace engine::bt
