/*
 * Covers how animator controllers are named, parsed, found and swapped. State names are hashed
 * with CRC-32, broken JSON must be refused with a reason, and AnimatorControllers supplies
 * controllers by asset name, either through a loader set by the test or from a mounted resource
 * folder. The swap tests then look at the Animator to see its states and parameters start afresh,
 * and one test follows the IK pass through a component on the same object.
 */
#include <gmock/gmock.h>

#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/StringHash.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflect.h"
#include "tests/engine/anim/AnimatorFixture.h"
#include "tests/support/TempDir.h"

namespace tumbleroo::test {
namespace {

using ::testing::HasSubstr;

static_assert(engine::StringToHash("") == 0);
// The top bit of this value is set, so as an int it is negative, -873187034. The static_assert
// also requires the hash to be computable at compile time.
static_assert(engine::StringToHash("123456789") == int(0xCBF43926u));  // the CRC-32 check value

TEST(AnimatorHash, IsTheCrc32OfTheName) {
    EXPECT_EQ(engine::Animator::StringToHash("Idle"), 2081823275);
    // The layer's name is part of the hashed text here, so the same state has a different hash
    // with and without it.
    EXPECT_EQ(engine::Animator::StringToHash("Base.Idle"), -1405706489);
}

struct BrokenCase {
    const char* text;
    const char* reason;
};

class AnimatorControllerParse : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(AnimatorControllerParse, RefusesDocumentsThatDoNotHoldTogether) {
    std::string error;
    // A refusal gives null and fills in the message; the name "Bad" plays no part in the check.
    EXPECT_EQ(engine::AnimatorController::Parse(GetParam().text, "Bad", error), nullptr);
    EXPECT_THAT(error, HasSubstr(GetParam().reason));
}

// The instances are named by index, 0 to 8, because gtest names may not hold the punctuation of a
// JSON text. In the last case the layers are empty as well, but the parameter type is what gets
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerParse,
    ::testing::Values(
        BrokenCase{"{", "not JSON"}, BrokenCase{"[]", "not an object"}, BrokenCase{"{}", "no layers"},
        BrokenCase{R"({"layers":[{"name":"B","states":[{"name":"S","length":0}]}]})",
                   "length must be above 0"},
        BrokenCase{
            R"({"layers":[{"name":"B","states":[{"name":"S"}],"transitions":[{"to":"T","exitTime":1}]}]})",
            "unknown state \"T\""},
        BrokenCase{R"({"layers":[{"name":"B","states":[{"name":"S"}],"transitions":[{"to":"S"}]}]})",
                   "needs a condition or an exit time"},
        BrokenCase{
            R"({"parameters":[{"name":"F","type":"float"}],"layers":[{"name":"B","states":[{"name":"S"}],
                      "transitions":[{"to":"S","conditions":[{"parameter":"F","mode":"if"}]}]}]})",
            "does not fit parameter F"},
        BrokenCase{R"({"layers":[{"name":"B","states":[{"name":"S","speedParameter":"Nope"}]}]})",
                   "unknown parameter \"Nope\""},
        BrokenCase{R"({"parameters":[{"name":"P","type":"vector"}],"layers":[]})", "unknown parameter type"}),
    [](const auto& info) { return std::to_string(info.index); });

class AnimatorControllerSwap : public AnimatorFixture {
protected:
    AnimatorControllerSwap() {
        // The loader answers from memory: one good document, one that is JSON but has a number for
        // its layers, and nullopt for any other name.
        world.Get<engine::AnimatorControllers>().SetLoader(
            [](std::string_view name) -> std::optional<std::string> {
                if (name == "Heroes/Rifle") return std::string(kUnitController);
                if (name == "Heroes/Broken") return std::string(R"({"layers": 3})");
                return std::nullopt;
            });
    }
};

TEST_F(AnimatorControllerSwap, SwapByAssetNameResetsTheStatesAndTheParameters) {
    engine::Animator& animator = Animated();
    // Moves the state, the time and a parameter away from their defaults first, so that the resets
    // below can be seen.
    animator.Play("Dead", 0, 0);
    animator.SetInteger("Automatic", 4);
    Seconds(0.5);
    ASSERT_TRUE(animator.SetController("Heroes/Rifle"));
    EXPECT_EQ(animator.controllerName(), "Heroes/Rifle");
    EXPECT_EQ(Current(animator), "Idle");
    // No frame has run since the swap, so the time is compared exactly.
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    // Back to the default of 1 from the controller's JSON, not the 4 set above.
    EXPECT_EQ(animator.GetInteger("Automatic"), 1);

    // Both failures return false, and the log tells them apart: a document that was found but
    // dropped, and a name with no document.
    EXPECT_FALSE(animator.SetController("Heroes/Broken"));
    EXPECT_TRUE(world.LogContains("AnimatorControllers: Heroes/Broken.controller.json dropped"));
    EXPECT_FALSE(animator.SetController("Heroes/Missing"));
    EXPECT_TRUE(world.LogContains("Animator: no animator controller named Heroes/Missing"));
}

TEST_F(AnimatorControllerSwap, TemplateNamesTheControllerByField) {
    engine::GameObject& go = engine::GameObject::Create("FromTemplate");
    // Adding by class name goes through a base type, hence the cast.
    auto* animator = dynamic_cast<engine::Animator*>(go.AddComponent("Animator"));
    ASSERT_NE(animator, nullptr);
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Animator");
    std::string error;
    // Sets the controller by its reflected field name, without calling SetController.
    ASSERT_TRUE(
        type->FindField("controller")->set(*animator, engine::Variant(std::string("Heroes/Rifle")), error));
    ASSERT_TRUE(type->FindField("applyRootMotion")->set(*animator, engine::Variant(true), error));
    Seconds(0.5);
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_TRUE(animator->applyRootMotion());
    // Idle lasts 1 s, so ten frames of 0.05 s reach about 0.5. The tolerance of 0.06 leaves room
    // for one frame more or less.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.06f);
}

// Sets the right hand's goal in the IK pass, as a hero holding its weapon does.
class HandPoser : public engine::Behaviour {
public:
    // The layers the IK pass was called for, in call order.
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto* animator = GetComponent<engine::Animator>();
        animator->SetIKPosition(engine::AvatarIKGoal::RightHand, {0.3f, 1.2f, 0.5f});
        animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 2);  // clamped to 1
        animator->SetIKRotation(engine::AvatarIKGoal::RightHand, engine::Quaternion::Euler(0, 90, 0));
    }
};

TEST_F(AnimatorControllerSwap, IKPassRunsOncePerIKLayerAfterTheStateUpdate) {
    engine::Animator& animator = Animated();
    // On the same object as the animator, since the handler finds it with GetComponent.
    auto& poser = animator.gameObject().AddComponent<HandPoser>();
    Seconds(0.1);
    EXPECT_EQ(poser.layers, (std::vector<int>{1, 1}));  // only "Upper" has an IK pass; two frames
    EXPECT_EQ(animator.GetIKPosition(engine::AvatarIKGoal::RightHand), engine::Vector3(0.3f, 1.2f, 0.5f));
    EXPECT_EQ(animator.GetIKPositionWeight(engine::AvatarIKGoal::RightHand), 1);
    // A goal that the handler did not touch keeps the weight 0.
    EXPECT_EQ(animator.GetIKPositionWeight(engine::AvatarIKGoal::LeftHand), 0);
}

}  // namespace
}  // namespace tumbleroo::test

namespace {

TEST(AnimatorCatalogue, ControllersComeFromTheResourceCatalogueByName) {
    // Declared before the world and so destroyed after it: the folder is still there while the
    // world shuts down.
    tumbleroo::test::TempDir dir;
    engine::World world;
    engine::World::Scope scope(world);
    world.CaptureLog(true);
    // The catalogue name is the path below "resources" without ".controller.json", so this file is
    // found as "Anim/Hero".
    dir.Write("resources/Anim/Hero.controller.json",
              R"({"layers":[{"name":"Base","states":[{"name":"Idle","length":1}]}]})");
    world.Get<engine::Resources>().Mount(dir.Path());
    auto controller = world.Get<engine::AnimatorControllers>().Find("Anim/Hero");
    ASSERT_TRUE(controller);
    // The controller bears its full catalogue name, folder included.
    EXPECT_EQ(controller->Name, "Anim/Hero");
    EXPECT_FALSE(world.Get<engine::AnimatorControllers>().Find("Anim/Missing"));
    EXPECT_TRUE(world.LogContains("no controller asset Anim/Missing"));
}

}  // namespace
