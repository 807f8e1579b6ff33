/*
 * Gives tests a behaviour whose overridden hooks append lines to a list shared with the test, so
 * callback order and frames can be compared as text.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tumbleroo::test {

// Records its callbacks as "<tag>.<Hook>@<frame>" into a shared list.
class Recorder : public engine::Behaviour {
public:
    std::shared_ptr<std::vector<std::string>> out;  // outlives the world in fixtures
    std::string tagName = "R";

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        // Update with tag A in frame 1 gives "A.Update@1"; while the list is null, calls go
        // unrecorded.
        if (out) out->push_back(tagName + "." + hook + "@" + std::to_string(engine::Time::frameCount()));
    }
};

}  // namespace tumbleroo::test
