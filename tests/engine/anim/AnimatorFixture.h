/*
 * Gives animation tests a world with an animated object in it, plus short ways to move time and to
 * read states by name. Animated creates an object whose Animator runs the controller parsed from
 * the JSON above the class, Seconds steps the world frame by frame, and Current and Next turn the
 * state hashes that the animator reports back into names. The tests depend on the numbers in that
 * JSON, such as state lengths and root velocities, so a change there reaches their expected
 * values.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

namespace tumbleroo::test {

// A unit's controller in small: a base layer with idle, run (root motion, speed parameter), a
// one-shot attack reached from any state, a strafe blend and a death; an upper layer with an IK pass.
inline constexpr const char* kUnitController = R"({
  "parameters": [
    {"name": "Move", "type": "bool"},
    {"name": "Attack", "type": "trigger"},
    {"name": "MoveSpeed", "type": "float", "default": 1},
    {"name": "VelocityX", "type": "float"},
    {"name": "VelocityZ", "type": "float"},
    {"name": "Automatic", "type": "int", "default": 1}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "length": 1, "loop": true},
       {"name": "Run", "length": 0.5, "loop": true, "speedParameter": "MoveSpeed",
        "rootMotion": {"velocity": [0, 0, 2]}},
       {"name": "Attack", "length": 1},
       {"name": "Strafe", "length": 1, "loop": true,
        "blend": {"x": "VelocityX", "y": "VelocityZ", "motions": [
          {"position": [0, 0], "velocity": [0, 0, 0]},
          {"position": [1, 0], "velocity": [3, 0, 0]},
          {"position": [0, 1], "velocity": [0, 0, 3], "yawSpeed": 90}]}},
       {"name": "Dead", "length": 2}
     ],
     "transitions": [
       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Move", "mode": "if"}], "duration": 0.2},
       {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Move", "mode": "ifNot"}]},
       {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
       {"from": "Attack", "to": "Idle", "exitTime": 0.9, "duration": 0.1}
     ]},
    {"name": "Upper", "weight": 0.5, "ikPass": true,
     "states": [{"name": "Aim", "length": 1, "loop": true},
                {"name": "Reload", "length": 0.5}],
     "transitions": [{"from": "Aim", "to": "Reload",
                      "conditions": [{"parameter": "Automatic", "mode": "equals", "threshold": 2}]}]}
  ]
})";

class AnimatorFixture : public WorldFixture {
protected:
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void. A bad
    // document is therefore reported with its reason, and null still goes back to the caller.
    std::shared_ptr<const engine::AnimatorController> Controller(const char* text = kUnitController,
                                                                 std::string name = "Unit") {
        std::string error;
        auto controller = engine::AnimatorController::Parse(text, std::move(name), error);
        EXPECT_TRUE(controller) << error;
        return controller;
    }
    // Parses the controller anew on each call, so two animated objects do not share one.
    engine::Animator& Animated(const char* name = "Hero") {
        engine::GameObject& go = engine::GameObject::Create(name);
        auto& animator = go.AddComponent<engine::Animator>();
        animator.runtimeAnimatorController(Controller());
        return animator;
    }
    // Frames of 0.05 s: state times move by exact binary fractions of a second.
    void Seconds(double seconds) {
        // The added 0.5 rounds to the nearest frame, so a quotient just under a whole number loses
        // none: 0.1 s gives int(2.5), two frames.
        for (int i = 0, n = int(seconds / 0.05 + 0.5); i < n; ++i) world.Step(0.05);
    }
    static std::string Current(const engine::Animator& a, int layer = 0) {
        return Name(a, a.GetCurrentAnimatorStateInfo(layer).shortNameHash, layer);
    }
    static std::string Next(const engine::Animator& a, int layer = 0) {
        return Name(a, a.GetNextAnimatorStateInfo(layer).shortNameHash, layer);
    }
    // The state info carries only a hash, so the name is looked up among the layer's own states.
    // The layer is used as an index unchecked and must exist in the controller.
    static std::string Name(const engine::Animator& a, int hash, int layer) {
        for (const auto& s : a.runtimeAnimatorController()->Layers[layer].States)
            if (s.ShortNameHash == hash) return s.Name;
        // An empty name means that no state of this layer has the hash.
        return "";
    }
};

}  // namespace tumbleroo::test
