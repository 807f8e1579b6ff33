/*
 * Checks that each World keeps its own state and that stepping it runs things in a fixed order. A
 * World::Scope makes one world current, and the static calls (GameObject::Create,
 * GameObject::Find, Hud::Instance) act on whichever world that is. The small types up front are
 * probes: they count updates or log calls while the tests call Step and read the results back.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Counter {
    int value = 0;
};

// Awake publishes the component and nothing here withdraws it, so a null Instance() after
// destruction has to come from Published itself.
struct Hud : Behaviour {
    static Hud* Instance() { return Published<Hud>::Get(); }
    void Awake() override { Published<Hud>::Set(this); }
    int updates = 0;
    void Update() override { ++updates; }
};

// Each override appends its own label, so the vector ends up holding the order of the calls. The
// vector belongs to the test; this only borrows it.
struct Recording : WorldService {
    std::vector<std::string>* out;
    explicit Recording(std::vector<std::string>* o) : out(o) {}
    void NetworkReceive() override { out->push_back("net-in"); }
    void PhysicsStep(float) override { out->push_back("physics"); }
    void Animate(float) override { out->push_back("animate"); }
    void Tweens() override { out->push_back("tweens"); }
    void NetworkSend() override { out->push_back("net-out"); }
};

TEST(Worlds, TwoWorldsSteppedInTurnKeepTheirOwnState) {
    World a, b;
    {
        World::Scope s(a);
        a.Get<Counter>().value = 1;
        GameObject::Create("HudA").AddComponent<Hud>();
    }
    {
        World::Scope s(b);
        b.Get<Counter>().value = 2;
    }
    // No Scope is open here: Step has to work on its own world without one.
    for (int i = 0; i < 3; ++i) {
        a.Step(0.1);
        b.Step(0.1);
    }
    {
        World::Scope s(a);
        EXPECT_EQ(a.Get<Counter>().value, 1);
        ASSERT_NE(Hud::Instance(), nullptr);
        EXPECT_EQ(Hud::Instance()->updates, 3);
        EXPECT_EQ(GameObject::Find("HudA"), &Hud::Instance()->gameObject());
    }
    {
        World::Scope s(b);
        EXPECT_EQ(b.Get<Counter>().value, 2);
        // World a's Hud is still alive at this point, so null shows that the lookup goes by the
        // current world.
        EXPECT_EQ(Hud::Instance(), nullptr);
        EXPECT_EQ(GameObject::Find("HudA"), nullptr);
    }
}

TEST(Worlds, PublishedInstanceReadsNoneOnceDestroyed) {
    World w;
    World::Scope s(w);
    auto& hud = GameObject::Create("Hud").AddComponent<Hud>();
    EXPECT_EQ(Hud::Instance(), &hud);
    w.Destroy(&hud.gameObject());
    // The outcome is read only after a Step has followed Destroy.
    w.Step(0.1);
    EXPECT_EQ(Hud::Instance(), nullptr);
}

TEST(Worlds, ServicesRunAtTheirStepsAndFixedStepsFollowGameTime) {
    World w;
    World::Scope s(w);
    std::vector<std::string> calls;
    w.Emplace<Recording>(&calls);
    w.Step(0.05);  // two fixed steps of 0.02 s, 0.01 s carried over
    EXPECT_EQ(calls,
              (std::vector<std::string>{"net-in", "physics", "physics", "animate", "tweens", "net-out"}));
    calls.clear();
    // The 0.01 s carried over plus this 0.01 s makes 0.02 s, which is one physics step.
    w.Step(0.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"net-in", "physics", "animate", "tweens", "net-out"}));
}

TEST(Worlds, SceneReplacementKeepsDontDestroyOnLoadObjects) {
    World w;
    World::Scope s(w);
    GameObject& kept = GameObject::Create("Kept");
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&kept.transform());
    // The child is passed, yet its parent has to survive as well; the path lookup below proves
    // that the link between them is intact.
    w.DontDestroyOnLoad(child);  // keeps its root
    Ref<GameObject> gone = GameObject::Create("Gone");
    w.ReplaceScene();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(Ref<GameObject>(kept));
    EXPECT_EQ(GameObject::Find("Kept/Child"), &child);
}

}  // namespace
