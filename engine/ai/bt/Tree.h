#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/ai/bt/SharedVariable.h"
#include "engine/ai/bt/Task.h"
#include "engine/ai/bt/TreeAsset.h"
#include "engine/ai/bt/VariableStore.h"

namespace engine::bt {

// One running behaviour tree: its own task instances built from a definition, its variables,
// and its enabled state. Ticked once per frame by its owner. Main thread only.
class Tree {
public:
    // Builds the tasks of `definition` (leaf classes from the registry, fields set and bound) and
    // declares its variables. None, with `error`, when the definition does not fit the registered
    // classes. The tree starts disabled. `seed` drives the random composites.
    static std::unique_ptr<Tree> Create(const TreeDefinition& definition, std::uint32_t seed,
                                        std::string& error);

    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // One step of the tree: the active branch runs from the root down. When the root answers,
    // the next tick starts it again if RestartWhenComplete is set; otherwise the tree rests.
    // Returns the root's answer (Inactive while disabled).
    TaskStatus Tick();

    // Enabling an enabled tree changes nothing; a (re)enabled tree starts from the root.
    void EnableBehavior();
    // Stops the running tasks (OnEnd), resets them (OnReset) and rests until enabled again.
    void DisableBehavior();
    bool IsEnabled() const { return mEnabled; }

    bool RestartWhenComplete() const { return mRestart; }
    void RestartWhenComplete(bool value) { mRestart = value; }
    // The root's last answer.
    TaskStatus Status() const { return mStatus; }

    VariableStore& Variables() { return mVariables; }
    const VariableStore& Variables() const { return mVariables; }
    // Writes a tree variable from outside; false when the name holds another type.
    template <class T>
    bool SetVariableValue(const std::string& name, T value) {
        return mVariables.Set(name, std::move(value));
    }
    template <class T>
    bool SetVariableValue(const std::string& name, const Shared<T>& value) {
        return mVariables.Set(name, value.Value());
    }
    bool SetVariableValue(const std::string& name, const char* value) { return mVariables.Set(name, value); }
    template <class T>
    const T* GetVariableValue(std::string_view name) const {
        return mVariables.Get<T>(name);
    }

    std::mt19937& Random() { return mRandom; }
    Task& Root() const { return *mRoot; }
    const std::vector<std::unique_ptr<Task>>& Tasks() const { return mTasks; }

private:
    Tree() = default;
    Task* Build(const TreeNodeDefinition& node, std::string& error);
    void StopAll();

    std::vector<std::unique_ptr<Task>> mTasks;
    Task* mRoot = nullptr;
    VariableStore mVariables;
    std::mt19937 mRandom;
    bool mEnabled = false;
    bool mAwoken = false;
    bool mRestart = true;
    bool mCompleted = false;
    TaskStatus mStatus = TaskStatus::Inactive;
};

}  // namespace engine::bt
