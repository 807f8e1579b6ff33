// One physics step and one animator step of a battle arena: 50 units walking by root motion,
// 200 live trigger volumes sweeping through them, and the arena's static scenery. The baseline is
// the same arena without the volumes: the ratio is what the triggers cost on top of the bodies.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

// Move defaults to true, so a unit leaves Idle for Run without any code setting a parameter. Run
// carries the root motion: 3 forward plus a yaw speed, so units walk in curves instead of straight
// lines.
constexpr const char* kController = R"({
  "parameters": [{"name": "Move", "type": "bool", "default": true}, {"name": "MoveSpeed", "type": "float", "default": 1}],
  "layers": [
    {"name": "Base", "states": [
      {"name": "Idle", "length": 1.2, "loop": true},
      {"name": "Run", "length": 0.8, "loop": true, "speedParameter": "MoveSpeed", "rootMotion": {"velocity": [0, 0, 3], "yawSpeed": 20}}],
     "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Move", "mode": "if"}], "duration": 0.2}]},
    {"name": "Upper", "weight": 1, "ikPass": true, "states": [{"name": "Aim", "length": 1, "loop": true}]}
  ]
})";

// Owns a world filled once by the constructor and the scope that makes it current.
// GameObject::Create takes no world argument, so the scope has to be in place before the first
// object is made.
class Arena {
public:
    // Passing 0 leaves out only the trigger volumes; scenery and units are the same as in the full
    // arena, which makes it the baseline.
    explicit Arena(int volumes = 200) : mScope(mWorld) {
        auto box = [](const char* layer, Vector3 p, Vector3 size) {
            engine::GameObject& go = engine::GameObject::Create("Scenery");
            go.layer(engine::LayerMask::NameToLayer(layer));
            go.transform().position(p);
            go.AddComponent<engine::BoxCollider>().size(size);
        };
        box("Ground", {0, -0.5f, 0}, {60, 1, 60});
        // i < 2 picks the positive side and odd i the x axis: 0 is z = 30, 1 is x = 30, 2 is z =
        // -30, 3 is x = -30.
        for (int i = 0; i < 4; ++i) {  // outer walls
            float s = i < 2 ? 1.0f : -1.0f;
            box("Obstruct", i % 2 ? Vector3(30 * s, 1, 0) : Vector3(0, 1, 30 * s),
                i % 2 ? Vector3(1, 2, 60) : Vector3(60, 2, 1));
        }
        // Six columns 8 apart and four rows 10 apart: box 7 is column 1, row 1, at x = -12, z =
        // -5.
        for (int i = 0; i < 24; ++i)
            box("ObstructBox", {float(i % 6) * 8 - 20, 1, float(i / 6) * 10 - 15}, {2, 2, 2});

        std::string error;
        auto controller = engine::AnimatorController::Parse(kController, "Unit", error);
        for (int i = 0; i < 50; ++i) {
            engine::GameObject& unit = engine::GameObject::Create("Unit");
            unit.layer(engine::LayerMask::NameToLayer("Unit"));
            unit.transform().position({float(i % 10) * 5 - 22, 0, float(i / 10) * 5 - 12});
            // Steps of 37 degrees give the 50 units different headings; unit 10 wraps from 370 to
            // 10.
            unit.transform().eulerAngles({0, float(i * 37 % 360), 0});
            unit.AddComponent<engine::CapsuleCollider>().center({0, 1, 0});
            unit.AddComponent<engine::Rigidbody>().freezeRotation(true);
            auto& animator = unit.AddComponent<engine::Animator>();
            animator.runtimeAnimatorController(controller);
            animator.applyRootMotion(true);
        }
        // Twenty to a row: volume 21 starts at x = -22.5, z = -20.
        for (int i = 0; i < volumes; ++i) {
            engine::GameObject& volume = engine::GameObject::Create("HitVolume");
            volume.layer(engine::LayerMask::NameToLayer("HitDefinition"));
            volume.transform().position({float(i % 20) * 2.5f - 25, 1, float(i / 20) * 5 - 25});
            auto& sphere = volume.AddComponent<engine::SphereCollider>();
            sphere.radius(0.6f);
            sphere.isTrigger(true);
            // Kinematic, because MoveVolumes places these by transform and forces must not push
            // them.
            volume.AddComponent<engine::Rigidbody>().isKinematic(true);
            mVolumes.push_back(&volume);
        }
        mWorld.RunFor(0.5);  // everything joined, units walking
    }

    // Shifts each volume 0.1 along x per call, neighbours in opposite directions, and flips the
    // direction whenever mTick reaches a multiple of 50. Volume 0 goes left for ticks 1 to 49,
    // then right for 50 to 99, so volumes swing over about 5 m and don't drift out of the arena.
    void MoveVolumes() {
        mTick++;
        for (size_t i = 0; i < mVolumes.size(); ++i) {
            Vector3 p = mVolumes[i]->transform().position();
            p.x += (((mTick / 50) + i) % 2 ? 0.1f : -0.1f);
            mVolumes[i]->transform().position(p);
        }
    }

    engine::World& world() { return mWorld; }

private:
    // Declared before mScope, so the scope is built on a live world and is destroyed before it.
    engine::World mWorld;
    engine::World::Scope mScope;
    std::vector<engine::GameObject*> mVolumes;
    size_t mTick = 0;
};

void PhysicsStep(benchmark::State& state) {
    Arena arena;
    auto& physics = arena.world().Get<engine::PhysicsWorld>();
    // Moving the volumes is inside the timed loop, so the transform writes count as part of what
    // the triggers cost.
    for (auto _ : state) {
        arena.MoveVolumes();
        physics.PhysicsStep(0.02f);
    }
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

void PhysicsStepWithoutVolumes(benchmark::State& state) {
    Arena arena(0);
    auto& physics = arena.world().Get<engine::PhysicsWorld>();
    for (auto _ : state) physics.PhysicsStep(0.02f);
}
BENCHMARK(PhysicsStepWithoutVolumes)->Unit(benchmark::kMicrosecond);

// Only the animation system is stepped here; physics last ran while the arena was being set up.
void AnimatorStep(benchmark::State& state) {
    Arena arena;
    auto& animation = arena.world().Get<engine::AnimationSystem>();
    for (auto _ : state) animation.Animate(1.0f / 60.0f);
}
BENCHMARK(AnimatorStep)->Unit(benchmark::kMicrosecond);

}  // namespace

// The pair must repeat the names registered with BENCHMARK above, measured one first and baseline
// second.
int main(int argc, char** argv) {
    return tumbleroo::bench::RunWithRatios(argc, argv, {{"PhysicsStep", "PhysicsStepWithoutVolumes"}});
}
