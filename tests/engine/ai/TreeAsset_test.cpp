/*
 * Builds behaviour trees from JSON text and checks what reaches the live tasks, then checks that
 * broken text is refused. The fixture's Make and Asset turn a root node, a restart flag and a list
 * of variables into a tree, and the tests look at its tasks by casting them to their concrete
 * classes. ValidateTreeAsset takes the whole document instead, so the refusal cases spell out
 * "root" and "variables" themselves. The last test ticks a tree to see the restart flag take
 * effect.
 */
#include "engine/ai/bt/TreeAsset.h"

#include <gtest/gtest.h>

#include "engine/ai/bt/Composites.h"
#include "tests/engine/ai/BtFixture.h"

namespace engine::bt::test {
namespace {

class AiBtAsset : public BtFixture {};

TEST_F(AiBtAsset, LeafCreatedByClassNameTakesItsAssetFields) {
    auto tree = Make(Asset(R"({"kind": "Sequence", "name": "Main", "children": [
        {"task": "bttest.Fields", "name": "Tuned", "fields": {"Count": 2, "Speed": 1.5, "State": "A0001",
            "Kind": 2, "Point": [1, 2, 3], "Fade": 0.1, "Target": {"variable": "Goal"}}},
        {"task": "bttest.Fields"}]})",
                           true, R"({"name": "Goal", "type": "SharedString", "value": "hero"})"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Root().Name(), "Main");
    EXPECT_NE(dynamic_cast<Sequence*>(&tree->Root()), nullptr);
    // The list runs from the root down: index 0 is the Sequence, 1 the tuned leaf and 2 the plain
    // one. The later lookups rest on this order.
    ASSERT_EQ(tree->Tasks().size(), 3u);
    auto* tuned = dynamic_cast<Fields*>(tree->Tasks()[1].get());
    ASSERT_NE(tuned, nullptr);
    EXPECT_EQ(tuned->Name(), "Tuned");
    EXPECT_EQ(tuned->Count, 2);
    EXPECT_FLOAT_EQ(tuned->Speed, 1.5f);
    EXPECT_EQ(tuned->State, "A0001");
    // The asset gives the enum as a number, here 2.
    EXPECT_EQ(tuned->Kind, Mode::Flee);
    EXPECT_EQ(tuned->Point, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(tuned->Fade.Value(), 0.1f);
    // A literal gives the shared-type field a value of its own, while the {"variable": ...} form
    // ties it to the tree's variable.
    EXPECT_FALSE(tuned->Fade.IsShared());
    EXPECT_TRUE(tuned->Target.IsShared());
    EXPECT_EQ(tuned->Target.Value(), "hero");
    // Writing through the task and reading back through the tree proves that both use one
    // variable, not two equal copies of "hero".
    tuned->Target.SetValue("monster");
    EXPECT_EQ(*tree->GetVariableValue<std::string>("Goal"), "monster");

    auto* plain = dynamic_cast<Fields*>(tree->Tasks()[2].get());
    ASSERT_NE(plain, nullptr);
    // A leaf without a "name" goes by its class name.
    EXPECT_EQ(plain->Name(), "bttest.Fields");
    EXPECT_EQ(plain->Count, -1);  // constructor defaults stay where the asset says nothing
    EXPECT_FLOAT_EQ(plain->Fade.Value(), 0.25f);
}

TEST_F(AiBtAsset, BindingAnUndeclaredVariableCreatesIt) {
    // Nothing declares FadeTime, so it takes its type from the bound field: asking for it as a
    // float must succeed.
    auto tree = Make(Asset(R"({"task": "bttest.Fields", "fields": {"Fade": {"variable": "FadeTime"}}})"));
    ASSERT_TRUE(tree);
    ASSERT_NE(tree->GetVariableValue<float>("FadeTime"), nullptr);
    EXPECT_TRUE(tree->SetVariableValue("FadeTime", 0.5f));
    EXPECT_FLOAT_EQ(dynamic_cast<Fields&>(tree->Root()).Fade.Value(), 0.5f);
}

TEST(AiBtAssetErrors, BrokenAssetsAreRefusedWithAReason) {
    struct Case {
        const char* name;
        // Owned text, because the "too deep" document is put together at run time and a plain
        // pointer into that temporary would dangle.
        std::string text;
        // Only a part of the message has to match, so the wording around it may change.
        const char* reason;
    };
    std::string deep = R"({"task": "bttest.Fields"})";
    // Each Inverter wraps exactly one child, so the 70 levels are valid in every way but their
    // depth.
    for (int i = 0; i < 70; ++i) deep = R"({"kind": "Inverter", "children": [)" + deep + "]}";
    const Case cases[] = {
        {"not json", "{", "not valid JSON"},
        {"no root", R"({"variables": []})", "needs a \"root\""},
        {"unknown kind", R"({"root": {"kind": "Loop"}})", "unknown node kind"},
        {"kind and task", R"({"root": {"kind": "Sequence", "task": "bttest.Fields"}})", "either"},
        {"unknown kind parameter", R"({"root": {"kind": "Sequence", "count": 2, "children": []}})",
         "unknown key"},
        {"bad repeater count",
         R"({"root": {"kind": "Repeater", "count": "x", "children": [{"task": "bttest.Fields"}]}})",
         "does not fit"},
        {"bad abort type",
         R"({"root": {"kind": "ConditionalAbort", "abort": "Never", "children": [{"task": "bttest.Fields"}, {"task": "bttest.Fields"}]}})",
         "Self, LowerPriority or Both"},
        {"unknown class", R"({"root": {"task": "bttest.Nope"}})", "unknown task class"},
        {"class not a task", R"({"root": {"task": "engine.NoSuchComponent"}})", "unknown task class"},
        {"unknown field", R"({"root": {"task": "bttest.Fields", "fields": {"Colour": 1}}})", "no such field"},
        {"wrong field type", R"({"root": {"task": "bttest.Fields", "fields": {"Count": "many"}}})",
         "does not fit"},
        {"binding a plain field",
         R"({"root": {"task": "bttest.Fields", "fields": {"Count": {"variable": "N"}}}})",
         "not a shared-variable field"},
        {"binding to another type",
         R"({"variables": [{"name": "N", "type": "SharedInt"}], "root": {"task": "bttest.Fields", "fields": {"Fade": {"variable": "N"}}}})",
         "holds another type"},
        {"unknown variable type",
         R"({"variables": [{"name": "N", "type": "SharedThing"}], "root": {"task": "bttest.Fields"}})",
         "unknown type"},
        {"bad starting value",
         R"({"variables": [{"name": "N", "type": "SharedInt", "value": "x"}], "root": {"task": "bttest.Fields"}})",
         "does not fit"},
        {"twice declared",
         R"({"variables": [{"name": "N", "type": "SharedInt"}, {"name": "N", "type": "SharedInt"}], "root": {"task": "bttest.Fields"}})",
         "declared twice"},
        {"decorator without child", R"({"root": {"kind": "Inverter", "children": []}})",
         "wrong number of children"},
        {"decorator with two",
         R"({"root": {"kind": "Inverter", "children": [{"task": "bttest.Fields"}, {"task": "bttest.Fields"}]}})",
         "wrong number of children"},
        {"leaf with children", R"({"root": {"task": "bttest.Fields", "children": []}})", "unknown key"},
        {"too deep", R"({"root": )" + deep + "}", "deeper than"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left from the case before cannot match.
        std::string error;
        EXPECT_FALSE(ValidateTreeAsset(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    // The accepted counterpart: a well-formed Sequence with one leaf passes, and the message is
    // printed if it does not.
    EXPECT_TRUE(ValidateTreeAsset(
        R"({"root": {"kind": "Sequence", "children": [{"task": "bttest.Fields"}]}})", error))
        << error;
}

TEST_F(AiBtAsset, RestartWhenCompleteIsReadFromTheAsset) {
    auto once = Make(Asset(Leaf("Act", "x"), false));
    once->EnableBehavior();
    EXPECT_EQ(once->Tick(), TaskStatus::Success);
    // With restart off, a finished tree repeats its last result without running the task, so
    // "start x" stays at one.
    EXPECT_EQ(once->Tick(), TaskStatus::Success);
    EXPECT_EQ(std::count(mJournal->begin(), mJournal->end(), "start x"), 1);
    // The flag also works on a tree that has already finished: the next tick starts the leaf again
    // and the count goes from 1 to 2.
    once->RestartWhenComplete(true);
    once->Tick();
    EXPECT_EQ(std::count(mJournal->begin(), mJournal->end(), "start x"), 2);
}

}  // namespace
}  // namespace engine::bt::test
