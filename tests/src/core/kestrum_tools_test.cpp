/*
 * Exercises the helpers that spawn a prefab under a parent and that set user data, parent, layer
 * and name on game objects or destroy them. Spawning hands back a task, so the tests run the world
 * until it is done before they look at its result. A missing prefab and a vanished parent end
 * differently: the first gives a null result, the second a failed task.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/ui/Text.h"
#include "src/core/KestrumTools.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using game::KestrumTools;

class Kestrum : public tumbleroo::test::ClientFixture {
protected:
    void SetUp() override {
        // Written before Mount so that the mounted content includes it. Position, rotation and
        // scale all differ from the defaults, so a spawn that kept one of them would show.
        Write("resources/Test/Tilted.prefab.json", R"({"name": "Tilted", "position": [3, 4, 5],
            "rotation": [0, 90, 0], "scale": [2, 2, 2],
            "children": [{"name": "Root", "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})");
        Mount();
    }
};

TEST_F(Kestrum, AddChildByNameSitsAtTheParentsOriginAndMissesLogOnce) {
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    parent.transform().position({10, 0, 0});
    auto task = KestrumTools::AddChild("Test/Tilted", parent);
    EXPECT_FALSE(task.IsDone());  // templates load asynchronously
    ASSERT_TRUE(Until([&] { return task.IsDone(); }));
    engine::Transform* made = task.Result();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->parent(), &parent.transform());
    EXPECT_EQ(made->localPosition(), engine::Vector3::Zero());
    EXPECT_EQ(made->localScale(), engine::Vector3::One());
    EXPECT_TRUE(made->localRotation() ==
                engine::Quaternion::Identity());  // the template is turned 90 degrees
    // Had the template's own position survived, this would be (13, 4, 5).
    EXPECT_EQ(made->position(), engine::Vector3(10, 0, 0));
    EXPECT_TRUE(KestrumTools::GetComponent<engine::Text>(*made, "Root/Label"));
    // Root exists but has no Text, while the next path does not exist at all. Both count as not
    // found.
    EXPECT_FALSE(KestrumTools::GetComponent<engine::Text>(*made, "Root"));
    EXPECT_FALSE(KestrumTools::GetComponent<engine::Text>(*made, "Root/Nothing"));

    auto missing = KestrumTools::AddChild("Test/Nothing", parent);
    ASSERT_TRUE(Until([&] { return missing.IsDone(); }));
    EXPECT_EQ(missing.Result(), nullptr);
    const auto& log = world.CapturedLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.find("WindowTools: 找不到预设体[Test/Nothing]") != std::string::npos;
                            }),
              1);
}

TEST_F(Kestrum, AParentGoneDuringTheLoadFaultsTheTask) {
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    auto task = KestrumTools::AddChild("Test/Tilted", parent);
    // Destroyed before the load can finish, so the task has no parent left to attach to when the
    // prefab arrives.
    world.Destroy(&parent);
    ASSERT_TRUE(Until([&] { return task.IsDone(); }));
    EXPECT_TRUE(task.Failed());
}

TEST_F(Kestrum, UserDataLayersAndDestroy) {
    engine::GameObject& go = engine::GameObject::Create("Item");
    EXPECT_EQ(KestrumTools::GetUserData<int>(go), nullptr);
    // Storing nullptr reads back the same as storing nothing.
    KestrumTools::SetUserData(go, nullptr);
    EXPECT_EQ(KestrumTools::GetUserData<int>(go), nullptr);
    KestrumTools::SetUserData(go, 42);
    ASSERT_TRUE(KestrumTools::GetUserData<int>(go));
    EXPECT_EQ(*KestrumTools::GetUserData<int>(go), 42);
    // The wrong type throws, so a null pointer from GetUserData means absence and not a mismatch.
    EXPECT_THROW(KestrumTools::GetUserData<std::string>(go), std::bad_any_cast);

    engine::GameObject& child = engine::GameObject::Create("Child");
    KestrumTools::SetParent(child, go);
    child.SetActive(false);
    // The layer reaches the child as well, even though it is inactive.
    KestrumTools::SetLayer(go, 11);
    EXPECT_EQ(child.layer(), 11);
    KestrumTools::SetName(child, 7);
    EXPECT_EQ(child.name(), "7");

    engine::Ref<engine::GameObject> ref(go);
    KestrumTools::Destroy(go, 0);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    Frame();
    EXPECT_FALSE(ref);
}

}  // namespace
