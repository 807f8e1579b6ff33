/*
 * Builds a tree from its definition and drives it tick by tick. Create declares the variables and
 * then builds the nodes recursively, giving up with an error text at the first fault. The tree
 * owns its tasks in one flat list, while parents hold plain pointers to their children. Each tick
 * runs the root, which steps the tasks below it. Disabling the tree and a thrown exception both go
 * through StopAll, which ends what is running and resets it.
 */
#include "engine/ai/bt/Tree.h"

#include <algorithm>
#include <exception>
#include <typeindex>

#include "engine/ai/bt/Composites.h"
#include "engine/ai/bt/Decorators.h"
#include "engine/ai/bt/SharedTypes.h"
#include "engine/ai/bt/TaskReflect.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine::bt {
namespace {

// Recognises an object whose single entry is "variable" with a non-empty string: {"variable":
// "Target"} yields Target. Objects of other shapes, including one with a second key, are treated
// as literal values.
bool IsBinding(const Variant& value, std::string& variable) {
    const Variant::Object* object = value.Get<Variant::Object>();
    if (!object || object->size() != 1 || object->front().first != "variable") return false;
    const std::string* name = object->front().second.Get<std::string>();
    if (!name || name->empty()) return false;
    variable = *name;
    return true;
}

// Built-in kinds take their parameters here rather than through reflection. A key that matches no
// branch is an error, so "count" on a Sequence refuses the whole tree.
bool SetKindParameters(Task& task, const TreeNodeDefinition& node, std::string& error) {
    for (const auto& [key, value] : node.Fields) {
        if (auto* repeater = dynamic_cast<Repeater*>(&task)) {
            std::int64_t count = 0;
            if (key == "count" && value.Is<std::int64_t>() && value.ToInt64(count)) {
                // Brings the 64-bit value into int range: -7 becomes -1, which repeats for ever,
                // and 5000000000 becomes 1073741824.
                repeater->Count = count < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(count, 1 << 30));
                continue;
            }
            if (key == "endOnFailure" && value.Is<bool>()) {
                repeater->EndOnFailure = *value.Get<bool>();
                continue;
            }
        }
        if (auto* guard = dynamic_cast<ConditionalAbort*>(&task); guard && key == "abort") {
            const std::string* type = value.Get<std::string>();
            if (type && *type == "Self")
                guard->Abort = ConditionalAbort::AbortType::Self;
            else if (type && *type == "LowerPriority")
                guard->Abort = ConditionalAbort::AbortType::LowerPriority;
            else if (type && *type == "Both")
                guard->Abort = ConditionalAbort::AbortType::Both;
            else
                return error = "ConditionalAbort: \"abort\" is not Self, LowerPriority or Both", false;
            continue;
        }
        return error = node.Kind + ": \"" + key + "\" has a value " + value.Describe() + " that does not fit",
               false;
    }
    return true;
}

std::unique_ptr<Task> MakeKind(const std::string& kind) {
    if (kind == "Sequence") return std::make_unique<Sequence>();
    if (kind == "Selector") return std::make_unique<Selector>();
    if (kind == "Parallel") return std::make_unique<Parallel>();
    if (kind == "RandomSelector") return std::make_unique<RandomSelector>();
    if (kind == "RandomSequence") return std::make_unique<RandomSequence>();
    if (kind == "Inverter") return std::make_unique<Inverter>();
    if (kind == "Repeater") return std::make_unique<Repeater>();
    if (kind == "UntilSuccess") return std::make_unique<UntilSuccess>();
    if (kind == "UntilFailure") return std::make_unique<UntilFailure>();
    if (kind == "ConditionalAbort") return std::make_unique<ConditionalAbort>();
    return nullptr;
}

bool SetTaskFields(Task& task, VariableStore& store, const TreeNodeDefinition& node, std::string& error) {
    // typeid on the reference gives the task's actual class, so its own registered fields are
    // found and not just those of Task.
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(task)));
    for (const auto& [key, value] : node.Fields) {
        const std::string where = node.TaskClass + "." + key + ": ";
        const FieldInfo* field = info ? info->FindField(key) : nullptr;
        if (!field) return error = where + "no such field", false;
        std::string variable;
        if (IsBinding(value, variable)) {
            const TaskBindings::Binder* bind = TaskBindings::Find(std::type_index(typeid(task)), key);
            if (!bind) return error = where + "not a shared-variable field", false;
            std::string why;
            if (!(*bind)(task, store, variable, why)) return error = where + why, false;
            continue;
        }
        std::string why;
        if (!field->set(task, value, why)) return error = where + why, false;
    }
    return true;
}

}  // namespace

Tree::~Tree() = default;

std::unique_ptr<Tree> Tree::Create(const TreeDefinition& definition, std::uint32_t seed, std::string& error) {
    std::unique_ptr<Tree> tree(new Tree());
    tree->mRandom.seed(seed);
    tree->mRestart = definition.RestartWhenComplete;
    // Variables come before the nodes because building a node may bind its fields to them.
    for (const TreeVariableDefinition& var : definition.Variables) {
        const SharedTypes::Entry* type = SharedTypes::Find(var.Type);
        if (!type) return error = "variable \"" + var.Name + "\": unknown type " + var.Type, nullptr;
        std::string why;
        std::shared_ptr<VariableSlotBase> slot = type->Make(var.Value, why);
        if (!slot) return error = "variable \"" + var.Name + "\": " + why, nullptr;
        if (!tree->mVariables.Declare(var.Name, std::move(slot))) {
            return error = "variable \"" + var.Name + "\" declared twice", nullptr;
        }
    }
    tree->mRoot = tree->Build(definition.Root, error);
    if (!tree->mRoot) return nullptr;
    return tree;
}

// Adds a node and everything below it, and returns null with the error set when a part is refused.
// Fields are set before children are built, so a fault in a parent is reported ahead of one in its
// children.
Task* Tree::Build(const TreeNodeDefinition& node, std::string& error) {
    std::unique_ptr<Task> task;
    if (!node.Kind.empty()) {
        task = MakeKind(node.Kind);
        if (!task) return error = "unknown node kind \"" + node.Kind + "\"", nullptr;
        if (!SetKindParameters(*task, node, error)) return nullptr;
    } else {
        task = TypeRegistry::Create<Task>(node.TaskClass);
        if (!task) return error = "unknown task class " + node.TaskClass, nullptr;
        if (!SetTaskFields(*task, mVariables, node, error)) return nullptr;
    }
    task->mTree = this;
    task->mName = !node.Name.empty() ? node.Name : !node.Kind.empty() ? node.Kind : node.TaskClass;
    Task* raw = task.get();
    // Ownership passes to the tree before the children are built, so a failure further down frees
    // this task along with the tree. It also puts parents ahead of their children in mTasks, the
    // order in which OnAwake is called.
    mTasks.push_back(std::move(task));

    auto* parent = dynamic_cast<ParentTask*>(raw);
    if (!parent) {
        if (!node.Children.empty()) return error = raw->Name() + ": a leaf task has no children", nullptr;
        return raw;
    }
    // A Sequence without children is refused, as is a ConditionalAbort with only one. The tasks
    // rely on this when they take a child by index.
    if (node.Children.size() < parent->MinChildren() || node.Children.size() > parent->MaxChildren()) {
        return error =
                   raw->Name() + ": wrong number of children (" + std::to_string(node.Children.size()) + ")",
               nullptr;
    }
    for (const TreeNodeDefinition& childNode : node.Children) {
        Task* child = Build(childNode, error);
        if (!child) return nullptr;
        parent->AddChild(*child);
    }
    return raw;
}

// Enabling an enabled tree changes nothing, even one that has completed. To run a completed tree
// again when it does not restart by itself, disable it first; enabling it then clears the
// completed flag.
void Tree::EnableBehavior() {
    if (mEnabled) return;
    mEnabled = true;
    mCompleted = false;
    mStatus = TaskStatus::Inactive;
    if (mAwoken) return;
    mAwoken = true;
    for (const auto& task : mTasks) {
        try {
            // A task that throws here is logged and the others still wake. It stays in the tree
            // and OnAwake is not called for it again.
            task->OnAwake();
        } catch (const std::exception& e) {
            Log::Error("BehaviorTree: {0}.OnAwake failed: {1}", task->Name(), e.what());
        }
    }
}

void Tree::DisableBehavior() {
    if (!mEnabled) return;
    mEnabled = false;
    StopAll();
}

void Tree::StopAll() {
    // Gathered before the abort, which clears the running flags and would leave no trace of which
    // tasks need OnReset.
    std::vector<Task*> interrupted;
    for (const auto& task : mTasks) {
        if (task->IsRunning()) interrupted.push_back(task.get());
    }
    try {
        mRoot->Abort();
    } catch (const std::exception& e) {
        Log::Error("BehaviorTree: stopping {0} failed: {1}", mRoot->Name(), e.what());
        // Parents end after their children, so an OnEnd that throws leaves the tasks above it
        // marked as running. Clearing the flags by hand lets the next run start them properly and
        // drops their pending callbacks; their OnEnd is not called.
        for (const auto& task : mTasks) {
            task->mRunning = false;
            task->mLife->Running = false;
        }
    }
    // Resets come last, once no task is marked as running, and one that throws does not keep the
    // others from theirs.
    for (Task* task : interrupted) {
        try {
            task->OnReset();
        } catch (const std::exception& e) {
            Log::Error("BehaviorTree: {0}.OnReset failed: {1}", task->Name(), e.what());
        }
    }
}

TaskStatus Tree::Tick() {
    if (!mEnabled) return TaskStatus::Inactive;
    // Without restart the final answer is repeated until the tree is disabled and enabled again.
    // With restart the root has already ended, so running it begins a new run.
    if (mCompleted && !mRestart) return mStatus;
    try {
        mStatus = mRoot->Run();
    } catch (const std::exception& e) {
        // A faulty task must not take the frame with it: stop this run, start afresh next tick.
        Log::Error("BehaviorTree: a task failed: {0}", e.what());
        // The exception has left the tasks on its path marked as running; this ends and resets
        // them along with other running tasks.
        StopAll();
        mStatus = TaskStatus::Failure;
    }
    mCompleted = mStatus != TaskStatus::Running;
    return mStatus;
}

}  // namespace engine::bt
