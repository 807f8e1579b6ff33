/*
 * Runs one busy physics scene twice from scratch and requires both runs to give the same positions
 * and the same contact callbacks in the same order. Each run builds its own world, steps it for
 * 180 frames and returns a trace, so nothing is shared between them but the code. The last checks
 * make sure that the scene really produced contacts, since two empty traces would agree as well.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace tumbleroo::test {
namespace {

using engine::Vector3;

// Everything one run of the scene produced: every body's pose after each frame and every callback.
struct Trace {
    // Ten positions per frame, six crates and then four balls, so 1800 entries in a full run.
    std::vector<Vector3> poses;
    std::vector<std::string> callbacks;
};

// Balls thrown at a pile of crates inside a trigger zone, with a knock-back force on one of them.
Trace RunArena() {
    engine::World world;
    engine::World::Scope scope(world);
    auto log = std::make_shared<std::vector<std::string>>();
    auto make = [&](const char* name, Vector3 p, const char* layer) -> engine::GameObject& {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.transform().position(p);
        go.layer(engine::LayerMask::NameToLayer(layer));
        go.AddComponent<ContactLog>().out = log;
        return go;
    };
    make("Ground", {0, -0.5f, 0}, "Ground").AddComponent<engine::BoxCollider>().size({30, 1, 30});
    auto& zone = make("Zone", {0, 1, 0}, "HitDefinition").AddComponent<engine::SphereCollider>();
    zone.radius(3);
    zone.isTrigger(true);
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        // Two rows of three: crate 4 gets x = 4 % 3 - 1 = 0 and y = 0.5 + 4 / 3 = 1.5, where the
        // integer division picks the row.
        auto& crate = make(("Crate" + std::to_string(i)).c_str(), {float(i % 3) - 1, 0.5f + float(i / 3), 0},
                           "Obstruct");
        crate.AddComponent<engine::BoxCollider>().size({0.9f, 0.9f, 0.9f});
        bodies.push_back(&crate.AddComponent<engine::Rigidbody>());
    }
    for (int i = 0; i < 4; ++i) {
        auto& ball = make(("Ball" + std::to_string(i)).c_str(), {-6.0f + i, 2, -4}, "Default");
        ball.AddComponent<engine::SphereCollider>().radius(0.3f);
        ball.GetComponent<engine::Collider>()->bounciness(0.5f);
        auto& body = ball.AddComponent<engine::Rigidbody>();
        body.velocity({3.0f + i, 1, 4});
        bodies.push_back(&body);
    }
    Trace trace;
    for (int frame = 0; frame < 180; ++frame) {
        if (frame < 30) bodies[0]->AddForce({0, 0, 40});
        // A frame of 1/60 s is shorter than the fixed step of 0.02 s, so frames and physics steps
        // do not line up.
        world.Step(1.0 / 60.0);
        for (auto* b : bodies) trace.poses.push_back(b->transform().position());
    }
    trace.callbacks = *log;
    return trace;
}

TEST(PhysicsDeterminism, TwoWorldsFedTheSameInputsAgreeExactly) {
    Trace first = RunArena();
    Trace second = RunArena();
    ASSERT_EQ(first.poses.size(), second.poses.size());
    for (size_t i = 0; i < first.poses.size(); ++i)
        ASSERT_EQ(first.poses[i], second.poses[i]) << "sample " << i;
    EXPECT_EQ(first.callbacks, second.callbacks);
    // The scene did something worth comparing.
    EXPECT_GT(first.callbacks.size(), 10u);
    EXPECT_THAT(first.callbacks, ::testing::Contains("Zone.Enter(Ball1)"));
}

}  // namespace
}  // namespace tumbleroo::test
