#pragma once

#include <cstddef>
#include <vector>

#include "engine/ai/bt/ParentTask.h"

namespace engine::bt {

// Runs children in order within one tick until one is running or has decided the outcome.
class SequentialComposite : public ParentTask {
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;

protected:
    // The child answer that ends the composite with that answer (Failure for a sequence).
    virtual TaskStatus Decisive() const = 0;
    // Order of the children for this run.
    virtual void Order(std::vector<std::size_t>& order);

private:
    // A selector gives up a running lower-priority child when an earlier conditional abort's
    // condition now holds.
    bool RestartFromHigherPriority();

    std::vector<std::size_t> mOrder;
    std::size_t mCurrent = 0;
};

// Success when every child succeeds, Failure at the first that fails.
class Sequence : public SequentialComposite {
protected:
    TaskStatus Decisive() const override { return TaskStatus::Failure; }
};

// Success at the first child that succeeds, Failure when every child fails.
class Selector : public SequentialComposite {
protected:
    TaskStatus Decisive() const override { return TaskStatus::Success; }
};

// Sequence and selector over an order shuffled (by the tree's seeded random source) at each start.
class RandomSequence : public Sequence {
protected:
    void Order(std::vector<std::size_t>& order) override;
};
class RandomSelector : public Selector {
protected:
    void Order(std::vector<std::size_t>& order) override;
};

// Ticks every child each tick. Failure as soon as one fails (the others are stopped), Success once
// all have succeeded.
class Parallel : public ParentTask {
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    std::vector<TaskStatus> mResults;
};

}  // namespace engine::bt
