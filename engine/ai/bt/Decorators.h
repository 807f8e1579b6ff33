#pragma once

#include <cstddef>

#include "engine/ai/bt/ParentTask.h"

namespace engine::bt {

class Decorator : public ParentTask {
public:
    std::size_t MaxChildren() const override { return 1; }

protected:
    Task& Child() const { return *mChildren.front(); }
};

// Success for Failure and the other way round.
class Inverter : public Decorator {
public:
    TaskStatus OnUpdate() override;
};

// Runs its child `Count` times (for ever when `Count` is negative), one run per tick at most so
// that a child that answers at once cannot spin the frame. With `EndOnFailure` a failing run ends
// the repeater with Failure.
class Repeater : public Decorator {
public:
    int Count = -1;
    bool EndOnFailure = false;

    void OnStart() override { mDone = 0; }
    TaskStatus OnUpdate() override;

private:
    int mDone = 0;
};

// Runs its child again (on the next tick) until it succeeds; then Success.
class UntilSuccess : public Decorator {
public:
    TaskStatus OnUpdate() override;
};

// Runs its child again (on the next tick) until it fails; then Failure.
class UntilFailure : public Decorator {
public:
    TaskStatus OnUpdate() override;
};

// Guards a child with a condition (children: the condition, then the guarded task). The child
// starts only when the condition succeeds. With Self (or Both) the condition is checked again at
// every tick while the child runs and the child is stopped (Failure) when it no longer holds.
// With LowerPriority (or Both) a selector running a later child checks the condition at every
// tick and switches back to this branch as soon as it holds.
class ConditionalAbort : public Decorator {
public:
    enum class AbortType { Self, LowerPriority, Both };
    AbortType Abort = AbortType::Self;

    std::size_t MinChildren() const override { return 2; }
    std::size_t MaxChildren() const override { return 2; }
    void OnStart() override { mGuardPassed = false; }
    TaskStatus OnUpdate() override;

    bool AbortsLowerPriority() const { return Abort != AbortType::Self; }
    // Evaluates the condition now; true when it succeeds.
    bool ConditionHolds();

private:
    bool mGuardPassed = false;
};

}  // namespace engine::bt
