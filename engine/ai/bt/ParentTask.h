#pragma once

#include <cstddef>
#include <vector>

#include "engine/ai/bt/Task.h"

namespace engine::bt {

// A composite or decorator: runs its children. Children belong to the same tree.
class ParentTask : public Task {
public:
    void AddChild(Task& child) { mChildren.push_back(&child); }
    const std::vector<Task*>& Children() const { return mChildren; }
    virtual std::size_t MinChildren() const { return 1; }
    virtual std::size_t MaxChildren() const { return static_cast<std::size_t>(-1); }

protected:
    std::vector<Task*> mChildren;

private:
    void AbortChildren() override {
        for (Task* child : mChildren) Stop(*child);
    }
};

}  // namespace engine::bt
