#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/ai/bt/TaskStatus.h"
#include "engine/core/Object.h"

namespace engine::bt {

class Tree;

// A node of a behaviour tree. The hooks are no-op virtuals:
// - OnAwake: once, when its tree is first enabled (fields are set and bound by then);
// - OnStart: each time the task becomes active;
// - OnUpdate: at each tick while active; Running keeps it active, Success or Failure end it;
// - OnEnd: when it ends, by its own answer or because the tree stopped it;
// - OnReset: after a stop of the tree (DisableBehavior) interrupted it, so the next run starts
//   from its defaults.
// Tasks are owned by their tree and never outlive it.
class Task : public Reflectable {
public:
    Task();
    ~Task() override;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnReset() {}

    // Condition tasks answer at once; conditional aborts re-evaluate them.
    virtual bool IsConditional() const { return false; }

    Tree& Owner() const { return *mTree; }
    bool IsRunning() const { return mRunning; }
    // The last answer, Inactive before the first.
    TaskStatus Status() const { return mStatus; }
    // The task's name in the asset (its class or kind when the asset gives none).
    const std::string& Name() const { return mName; }

    // Wraps a callback (a path completion, a timer) so that it runs only while the run of this
    // task that created it is still going: a call arriving after the task ended, was stopped or
    // was destroyed with its tree is dropped.
    template <class F>
    auto WhileRunning(F callback) const {
        return [life = std::weak_ptr<Life>(mLife), run = mLife->Run,
                callback = std::move(callback)](auto&&... args) mutable {
            const std::shared_ptr<Life> alive = life.lock();
            if (!alive || !alive->Running || alive->Run != run) return;
            callback(std::forward<decltype(args)>(args)...);
        };
    }
    // Wraps a callback so that it runs only while the task exists, whether or not it still runs.
    template <class F>
    auto WhileAlive(F callback) const {
        return [life = std::weak_ptr<Life>(mLife), callback = std::move(callback)](auto&&... args) mutable {
            if (life.expired()) return;
            callback(std::forward<decltype(args)>(args)...);
        };
    }

protected:
    // Runs a child of a parent task for this tick: starts it when inactive, updates it, ends it
    // when it answers.
    static TaskStatus Step(Task& child) { return child.Run(); }
    // Ends a running child and everything running below it.
    static void Stop(Task& child) { child.Abort(); }

private:
    friend class Tree;
    struct Life {
        std::uint32_t Run = 0;
        bool Running = false;
    };

    TaskStatus Run();
    void Abort();
    void End();
    // Parents end their running children first.
    virtual void AbortChildren() {}

    Tree* mTree = nullptr;
    std::string mName;
    bool mRunning = false;
    TaskStatus mStatus = TaskStatus::Inactive;
    std::shared_ptr<Life> mLife;
};

// Base of the game's action tasks (may run over several ticks).
class Action : public Task {};

// Base of the game's condition tasks (answer in the tick they start).
class Conditional : public Task {
public:
    bool IsConditional() const override { return true; }
};

}  // namespace engine::bt
