#pragma once

namespace engine::bt {

// Inactive: not run since the tree (re)started. Running keeps a task active into the next tick.
enum class TaskStatus { Inactive, Running, Success, Failure };

inline const char* ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Running:
            return "Running";
        case TaskStatus::Success:
            return "Success";
        case TaskStatus::Failure:
            return "Failure";
        case TaskStatus::Inactive:
            break;
    }
    return "Inactive";
}

}  // namespace engine::bt
