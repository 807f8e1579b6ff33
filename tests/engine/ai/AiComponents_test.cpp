/*
 * Runs the path requester, the avoidance controller and the behaviour tree as components of a real
 * World. A test creates objects inside a World scope, steps the frames itself and then reads
 * callbacks, transforms, the journal or the captured log. Navigation needs the arena navmesh
 * loaded before the frames run; one test leaves it out to get the error.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "engine/assets/Resources.h"

#include <cmath>
#include <optional>

#include "engine/ai/bt/BehaviorTree.h"
#include "engine/ai/nav/AvoidanceController.h"
#include "engine/ai/nav/NavigationService.h"
#include "engine/ai/nav/PathRequester.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/ai/ArenaFixture.h"
#include "tests/engine/ai/BtFixture.h"

namespace engine {
namespace {

constexpr double kDt = 1.0 / 30.0;

class AiComponents : public ::testing::Test {
protected:
    // mWorld is declared before mScope, so it exists when the scope is entered and outlives it.
    // The log is captured for the LogContains checks.
    AiComponents() : mScope(mWorld) { mWorld.CaptureLog(true); }
    World mWorld;
    World::Scope mScope;
};

// A request is answered by a later Step, never inside StartPath. The second request, made from
// within the first callback, shows that this also holds while answers are being delivered.
TEST_F(AiComponents, PathCallbackArrivesOnALaterFrame) {
    auto& navigation = mWorld.Get<nav::NavigationService>();
    ASSERT_TRUE(navigation.LoadNavMesh(nav::test::ArenaBytes()));
    auto& requester = GameObject::Create("Monster").AddComponent<nav::PathRequester>();
    std::optional<nav::NavPath> first, second;
    long long firstFrame = -1;
    requester.StartPath({-5, 0, 0}, {5, 0, 0}, [&](const nav::NavPath& path) {
        first = path;
        firstFrame = Time::frameCount();
        // Asked inside a frame: answered on the next one, not within this one.
        requester.StartPath({-5, 0, 0}, {6, 0, -6}, [&](const nav::NavPath& p) { second = p; });
    });
    EXPECT_FALSE(first);
    EXPECT_FALSE(requester.IsDone());
    mWorld.Step(kDt);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->Error);
    // The wall stands between start and end, so the path has at least one corner besides its two
    // ends.
    EXPECT_GE(first->VectorPath.size(), 3u);
    EXPECT_FALSE(second);
    mWorld.Step(kDt);
    ASSERT_TRUE(second);
    EXPECT_GT(Time::frameCount(), firstFrame);
    // The second destination lies inside the closed pen, so the answer arrives as an error, and an
    // error also completes the request.
    EXPECT_TRUE(second->Error);
    EXPECT_EQ(second->ErrorText, nav::kNoPathText);
    EXPECT_TRUE(requester.IsDone());
}

// A requester holds one pending request: the second StartPath drops the first, whose callback is
// never called. No navmesh is loaded here, and the remaining request still gets an answer, with an
// error text.
TEST_F(AiComponents, NewRequestReplacesThePendingOneAndNoNavmeshIsAnError) {
    auto& requester = GameObject::Create("Monster").AddComponent<nav::PathRequester>();
    int replaced = 0;
    std::optional<nav::NavPath> answer;
    requester.StartPath({0, 0, 0}, {1, 0, 1}, [&](const nav::NavPath&) { ++replaced; });
    requester.StartPath({0, 0, 0}, {1, 0, 1}, [&](const nav::NavPath& p) { answer = p; });
    mWorld.Step(kDt);
    EXPECT_EQ(replaced, 0);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Error);
    EXPECT_EQ(answer->ErrorText, nav::kNoNavMeshText);

    EXPECT_FALSE(mWorld.Get<nav::NavigationService>().LoadNavMesh(std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(mWorld.LogContains("NavigationService: navmesh refused"));
}

// Walks its object toward a goal by the controller's deltas, as a unit's root motion would.
class Walker : public Behaviour {
public:
    Vector3 Goal;
    float Deviation = 0;
    void Update() override {
        auto* controller = GetComponent<nav::AvoidanceController>();
        // The target is set again on every frame, before the delta is asked for.
        controller->SetTarget(Goal, 3, 3);
        const Vector3 p = transform().position() + controller->CalculateMovementDelta(Time::deltaTime());
        transform().position(p);
        // Measured from the line z = 8, so the value means something only for walkers that start
        // and end on that line.
        Deviation = std::max(Deviation, std::abs(p.z - 8));
    }
};

// Two walkers swap places along the same line. The 12 m take about 4 s at speed 3, so 10 s leave
// time for the detour.
TEST_F(AiComponents, ControllersOfTwoUnitsSteerAroundEachOther) {
    ASSERT_TRUE(mWorld.Get<nav::NavigationService>().LoadNavMesh(nav::test::ArenaBytes()));
    auto make = [](Vector3 from, Vector3 to) -> Walker& {
        GameObject& unit = GameObject::Create("Unit");
        unit.transform().position(from);
        unit.AddComponent<nav::AvoidanceController>();
        Walker& walker = unit.AddComponent<Walker>();
        walker.Goal = to;
        return walker;
    };
    Walker& a = make({-6, 0, 8}, {6, 0, 8});
    Walker& b = make({6, 0, 8}, {-6, 0, 8});
    mWorld.RunFor(10, kDt);
    // The deviations are added because it does not matter which of the two gives way, or whether
    // both do.
    EXPECT_GT(a.Deviation + b.Deviation, 0.3f);
    EXPECT_GT(a.transform().position().x, 4.0f);
    EXPECT_LT(b.transform().position().x, -4.0f);
    // The plane of navigation is x and z; the height y is dropped.
    EXPECT_EQ(nav::To2D({1, 2, 3}), Vector2(1, 3));
}

TEST_F(AiComponents, AnAgentTakesItsSizeFromTheUnitsCapsule) {
    ASSERT_TRUE(mWorld.Get<nav::NavigationService>().LoadNavMesh(nav::test::ArenaBytes()));
    GameObject& unit = GameObject::Create("Unit");
    unit.transform().localScale({2, 1.5f, 2});
    auto& capsule = unit.AddComponent<CapsuleCollider>();
    capsule.radius(0.4f);
    capsule.height(1.8f);
    auto& agent = unit.AddComponent<nav::AvoidanceController>();
    agent.SetTarget({0, 0, 5}, 2, 3);
    // The capsule's size is multiplied by the object's scale: 0.4 * 2 = 0.8 for the radius and 1.8
    // * 1.5 = 2.7 for the height.
    EXPECT_FLOAT_EQ(agent.Radius, 0.8f);
    EXPECT_FLOAT_EQ(agent.Height, 2.7f);
}

TEST_F(AiComponents, BehaviorTreeTicksOncePerFrameWhileEnabled) {
    auto journal = std::make_shared<std::vector<std::string>>();
    auto& tree = GameObject::Create("Monster").AddComponent<BehaviorTree>();
    ASSERT_TRUE(tree.SetTreeAsset(bt::test::Asset(bt::test::Node("Repeater", {bt::test::Leaf("Act", "x")}))));
    EXPECT_TRUE(tree.SetVariableValue("Journal", journal));
    mWorld.RunFor(3 * kDt, kDt);
    // Nothing may run before EnableBehavior; Act would note even its OnAwake.
    EXPECT_TRUE(journal->empty());
    tree.EnableBehavior();
    mWorld.RunFor(3 * kDt, kDt);
    // The leaf finishes in one update and the Repeater starts it again on the next frame, so three
    // frames give three starts.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "start x"), 3);
    tree.DisableBehavior();
    mWorld.RunFor(3 * kDt, kDt);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "start x"), 3);

    EXPECT_FALSE(tree.SetTreeAsset(R"({"root": {"kind": "Nope"}})"));
    // A refused asset leaves the component without a tree; the earlier one is not kept.
    EXPECT_EQ(tree.GetTree(), nullptr);
    EXPECT_TRUE(mWorld.LogContains("BehaviorTree: tree asset of Monster refused"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The name AI/Hunter stands for resources/AI/Hunter.tree.json under the mounted root.
TEST(AiTreeAssets, ATreeNamedInATemplateComesFromTheCatalogue) {
    namespace fs = std::filesystem;
    World world;
    World::Scope scope(world);
    world.CaptureLog(true);
    fs::path root = fs::temp_directory_path() / "tumbleroo-ai-tree-assets";
    // The directory name is fixed, so files left by an interrupted run are removed first.
    fs::remove_all(root);
    fs::create_directories(root / "resources/AI");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // root is mounted.
    std::ofstream(root / "resources/AI/Hunter.tree.json")
        << bt::test::Asset(bt::test::Node("Repeater", {bt::test::Leaf("Act", "x")}));
    world.Get<Resources>().Mount(root);

    GameObject& monster = GameObject::Create("Monster");
    // The object stays inactive until TreeAssetName is set, so that activation finds the name and
    // loads the tree.
    monster.SetActive(false);
    auto& tree = monster.AddComponent<BehaviorTree>();
    tree.TreeAssetName = "AI/Hunter";
    monster.SetActive(true);
    EXPECT_NE(tree.GetTree(), nullptr);

    GameObject& other = GameObject::Create("Other");
    other.SetActive(false);
    other.AddComponent<BehaviorTree>().TreeAssetName = "AI/Missing";
    other.SetActive(true);
    EXPECT_TRUE(world.LogContains("BehaviorTree: no tree asset AI/Missing for Other"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
