#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ai/bt/SharedVariable.h"
#include "engine/ai/bt/Task.h"
#include "engine/math/Vector3.h"

namespace engine::bt::test {

// What the test tasks did, in order; held by the tree variable "Journal".
using Journal = std::shared_ptr<std::vector<std::string>>;

inline void Note(const Shared<Journal>& journal, const std::string& line) {
    if (journal.Value()) journal.Value()->push_back(line);
}

// Answers its Value at once.
class Check : public Conditional {
public:
    SharedBool Value = true;
    std::string Label;
    Shared<Journal> Log;

    TaskStatus OnUpdate() override {
        Note(Log, "check " + Label);
        return Value.Value() ? TaskStatus::Success : TaskStatus::Failure;
    }
};

// Runs for Ticks updates, then succeeds (or fails with Fail); notes every hook.
class Act : public Action {
public:
    int Ticks = 1;
    bool Fail = false;
    std::string Label;
    Shared<Journal> Log;
    int Updates = 0;

    void OnAwake() override { Note(Log, "awake " + Label); }
    void OnStart() override {
        Updates = 0;
        Note(Log, "start " + Label);
    }
    TaskStatus OnUpdate() override {
        Note(Log, "update " + Label);
        if (++Updates < Ticks) return TaskStatus::Running;
        return Fail ? TaskStatus::Failure : TaskStatus::Success;
    }
    void OnEnd() override { Note(Log, "end " + Label); }
    void OnReset() override { Note(Log, "reset " + Label); }
};

// Writes Value into Output.
class Write : public Action {
public:
    SharedInt Output;
    int Value = 0;
    TaskStatus OnUpdate() override {
        Output.SetValue(Value);
        return TaskStatus::Success;
    }
};

// Notes the value it reads and succeeds when it equals Expected.
class Read : public Conditional {
public:
    SharedInt Input;
    int Expected = 0;
    Shared<Journal> Log;
    TaskStatus OnUpdate() override {
        Note(Log, "read " + std::to_string(Input.Value()));
        return Input.Value() == Expected ? TaskStatus::Success : TaskStatus::Failure;
    }
};

class Throw : public Action {
public:
    TaskStatus OnUpdate() override { throw std::runtime_error("broken task"); }
};

enum class Mode { Idle = 0, Chase = 1, Flee = 2 };

// Fields of every written form a task asset uses.
class Fields : public Action {
public:
    int Count = -1;
    float Speed = 0;
    std::string State;
    Mode Kind = Mode::Idle;
    Vector3 Point;
    SharedFloat Fade = 0.25f;
    SharedString Target;
};

}  // namespace engine::bt::test
