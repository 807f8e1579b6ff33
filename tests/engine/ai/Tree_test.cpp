/*
 * Ticks small trees and compares the exact order of what their tasks did. The test tasks write
 * lines such as "start walk" to a journal shared through the tree's variables, and Take hands over
 * the lines gathered so far and empties it, so each check sees only what came after the previous
 * Take. A tree must be enabled before its ticks do anything, and "awake" lines come from enabling,
 * which is why many tests call Take once before the first tick. Composites, decorators, variables,
 * aborts, exceptions and callbacks are each covered this way.
 */
#include "engine/ai/bt/Tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/engine/ai/BtFixture.h"

namespace engine::bt::test {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

class AiBtTree : public BtFixture {};

TEST_F(AiBtTree, SequenceOfConditionAndRunningActionOverTicks) {
    // "Ticks": 3 makes the action answer Running on its first two updates and Success on the
    // third, which sets the three results expected below.
    auto tree = Make(Asset(Node("Sequence", {Leaf("Check", "ready"), Leaf("Act", "walk", R"("Ticks": 3)")})));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Tick(), TaskStatus::Inactive);  // trees start disabled
    tree->EnableBehavior();
    EXPECT_THAT(Take(), ElementsAre("awake walk"));
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_THAT(Take(), ElementsAre("check ready", "start walk", "update walk"));
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_THAT(Take(), ElementsAre("update walk"));  // the running action resumes; the check is not redone
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_THAT(Take(), ElementsAre("update walk", "end walk"));
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);  // restarted from the root
    EXPECT_THAT(Take(), ElementsAre("check ready", "start walk", "update walk"));
}

TEST_F(AiBtTree, FailingConditionStopsTheSequenceBeforeTheAction) {
    // "Value" is what the check answers, so this condition fails and the action after it must
    // leave no line.
    auto tree =
        Make(Asset(Node("Sequence", {Leaf("Check", "ready", R"("Value": false)"), Leaf("Act", "walk")})));
    tree->EnableBehavior();
    Take();
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    EXPECT_THAT(Take(), ElementsAre("check ready"));
}

TEST_F(AiBtTree, SelectorFallsThroughToTheFirstSuccess) {
    auto tree = Make(
        Asset(Node("Selector", {Leaf("Check", "a", R"("Value": false)"), Leaf("Act", "b", R"("Fail": true)"),
                                Leaf("Act", "c", R"("Ticks": 2)"), Leaf("Check", "d")})));
    tree->EnableBehavior();
    Take();
    // One tick walks past both failures: a says no, b starts, updates and ends, and c starts
    // straight away. Only a Running child makes the selector wait for the next tick.
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_THAT(Take(), ElementsAre("check a", "start b", "update b", "end b", "start c", "update c"));
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_THAT(Take(), ElementsAre("update c", "end c"));  // d is never asked
}

TEST_F(AiBtTree, RepeaterRunsItsChildOncePerTick) {
    // The child finishes within a tick, yet the repeater answers Running until the third run is
    // done, so a count of 3 takes three ticks.
    auto counted = Make(Asset(Node("Repeater", {Leaf("Act", "x")}, R"("count": 3)"), false));
    counted->EnableBehavior();
    Take();
    EXPECT_EQ(counted->Tick(), TaskStatus::Running);
    EXPECT_EQ(counted->Tick(), TaskStatus::Running);
    EXPECT_EQ(counted->Tick(), TaskStatus::Success);
    EXPECT_EQ(counted->Tick(), TaskStatus::Success);  // no restart: the tree rests
    // Counted over the whole journal, since no Take came between: the fourth tick added no start.
    EXPECT_EQ(std::count(mJournal->begin(), mJournal->end(), "start x"), 3);
    // Empties the journal before the next tree is tried.
    Take();

    // Without a count the repeater goes on for good, and a failing child does not stop it: ten
    // ticks give ten starts.
    auto forever = Make(Asset(Node("Repeater", {Leaf("Act", "y", R"("Fail": true)")})));
    forever->EnableBehavior();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(forever->Tick(), TaskStatus::Running);
    EXPECT_EQ(std::count(mJournal->begin(), mJournal->end(), "start y"), 10);

    // With endOnFailure the first failed run ends the repeater, and the failure is passed up.
    auto endOnFailure =
        Make(Asset(Node("Repeater", {Leaf("Act", "z", R"("Fail": true)")}, R"("endOnFailure": true)")));
    endOnFailure->EnableBehavior();
    EXPECT_EQ(endOnFailure->Tick(), TaskStatus::Failure);
}

TEST_F(AiBtTree, DecoratorsOverTheirChildsAnswers) {
    struct Case {
        std::string kind;
        bool childFails;
        // The answers expected from ticks in a row. The two Running entries show that an Until
        // decorator tries its child again on the next tick.
        std::vector<TaskStatus> ticks;
    };
    const Case cases[] = {
        {"Inverter", false, {TaskStatus::Failure}},
        {"Inverter", true, {TaskStatus::Success}},
        {"UntilSuccess", true, {TaskStatus::Running, TaskStatus::Running}},
        {"UntilSuccess", false, {TaskStatus::Success}},
        {"UntilFailure", false, {TaskStatus::Running, TaskStatus::Running}},
        {"UntilFailure", true, {TaskStatus::Failure}},
    };
    for (const Case& c : cases) {
        // Restart is off, so a second Running comes from the decorator itself and not from a new
        // run of the tree.
        auto tree =
            Make(Asset(Node(c.kind, {Leaf("Act", "x", c.childFails ? R"("Fail": true)" : "")}), false));
        tree->EnableBehavior();
        for (TaskStatus expected : c.ticks)
            EXPECT_EQ(tree->Tick(), expected) << c.kind << " " << c.childFails;
    }
}

TEST_F(AiBtTree, ParallelFailsAtTheFirstFailureAndStopsTheOthers) {
    // On the second tick short fails while long still has three updates to go. Children are
    // updated in order, so long gets its second update first, and it is ended only after short has
    // ended.
    auto tree = Make(Asset(Node("Parallel", {Leaf("Act", "long", R"("Ticks": 5)"),
                                             Leaf("Act", "short", R"("Ticks": 2, "Fail": true)")})));
    tree->EnableBehavior();
    Take();
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    EXPECT_THAT(Take(), ElementsAre("start long", "update long", "start short", "update short", "update long",
                                    "update short", "end short", "end long"));

    // b is done in the first tick but a needs two, so the parallel stays Running until both have
    // succeeded.
    auto both = Make(Asset(Node("Parallel", {Leaf("Act", "a", R"("Ticks": 2)"), Leaf("Act", "b")})));
    both->EnableBehavior();
    EXPECT_EQ(both->Tick(), TaskStatus::Running);
    EXPECT_EQ(both->Tick(), TaskStatus::Success);
}

TEST_F(AiBtTree, SharedVariableWrittenByOneTaskIsReadByAnother) {
    // The variable starts at 5, Write puts 42 into it, and Read, later in the same tick, must
    // already see 42.
    auto tree = Make(Asset(
        Node(
            "Sequence",
            {R"({"task": "bttest.Write", "fields": {"Output": {"variable": "Target"}, "Value": 42}})",
             R"({"task": "bttest.Read", "fields": {"Input": {"variable": "Target"}, "Expected": 42, "Log": {"variable": "Journal"}}})"}),
        true, R"({"name": "Target", "type": "SharedInt", "value": 5})"));
    ASSERT_EQ(*tree->GetVariableValue<int>("Target"), 5);
    tree->EnableBehavior();
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_THAT(Take(), ElementsAre("read 42"));
    EXPECT_EQ(*tree->GetVariableValue<int>("Target"), 42);

    // From outside: the same variable, a number converted into its type, another type refused.
    auto reader = Make(Asset(
        R"({"task": "bttest.Read", "fields": {"Input": {"variable": "Target"}, "Log": {"variable": "Journal"}}})",
        true, R"({"name": "Target", "type": "SharedInt"})"));
    EXPECT_TRUE(reader->SetVariableValue("Target", 7));
    // The variable is an int, so 8.9 is cut to 8 and not rounded to 9; the task reads 8 below.
    EXPECT_TRUE(reader->SetVariableValue("Target", 8.9f));
    // Text does not convert into an int. The refusal leaves the 8 in place.
    EXPECT_FALSE(reader->SetVariableValue("Target", std::string("nine")));
    // Setting a name that the asset did not declare creates the variable, with the type of the
    // value given.
    EXPECT_TRUE(reader->SetVariableValue("Other", SharedString("new")));
    reader->EnableBehavior();
    reader->Tick();
    EXPECT_THAT(Take(), ElementsAre("read 8"));
    EXPECT_EQ(*reader->GetVariableValue<std::string>("Other"), "new");
    // Reading does not convert as setting does: asking for an int variable as a float gives null.
    EXPECT_EQ(reader->GetVariableValue<float>("Target"), nullptr);
}

TEST_F(AiBtTree, DisableMidRunStopsAndResetsTheRunningTasks) {
    auto tree = Make(Asset(Node("Sequence", {Leaf("Check", "ready"), Leaf("Act", "walk", R"("Ticks": 5)")})));
    tree->EnableBehavior();
    tree->Tick();
    tree->Tick();
    Take();
    tree->EnableBehavior();  // already enabled: nothing restarts
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_THAT(Take(), ElementsAre("update walk"));

    tree->DisableBehavior();
    // The running action is ended first and reset afterwards, both inside DisableBehavior and
    // without a further tick.
    EXPECT_THAT(Take(), ElementsAre("end walk", "reset walk"));
    EXPECT_FALSE(tree->Root().IsRunning());
    EXPECT_EQ(tree->Tick(), TaskStatus::Inactive);
    // Disabling a second time must not end or reset the action again.
    tree->DisableBehavior();
    EXPECT_TRUE(Take().empty());

    tree->EnableBehavior();
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_THAT(Take(),
                ElementsAre("check ready", "start walk", "update walk"));  // from the root, no second awake
}

TEST_F(AiBtTree, ConditionalAbortSelfStopsTheGuardedTask) {
    auto tree = Make(Asset(
        Node(
            "ConditionalAbort",
            {R"({"task": "bttest.Check", "fields": {"Value": {"variable": "Ok"}, "Label": "ok", "Log": {"variable": "Journal"}}})",
             Leaf("Act", "work", R"("Ticks": 10)")},
            R"("abort": "Self")"),
        false, R"({"name": "Ok", "type": "SharedBool", "value": true})"));
    tree->EnableBehavior();
    Take();
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    Take();
    // The check's "Value" is bound to this variable, so the change reaches the condition without
    // touching the task.
    tree->SetVariableValue("Ok", false);
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    // The condition is asked again before the action is updated: work is ended after two of its
    // ten updates, with no third "update work".
    EXPECT_THAT(Take(), ElementsAre("check ok", "end work"));
}

TEST_F(AiBtTree, ConditionalAbortLowerPriorityInterruptsALaterBranch) {
    auto tree = Make(Asset(
        Node(
            "Selector",
            {Node(
                 "ConditionalAbort",
                 {R"({"task": "bttest.Check", "fields": {"Value": {"variable": "SeeEnemy"}, "Label": "see", "Log": {"variable": "Journal"}}})",
                  Leaf("Act", "attack", R"("Ticks": 10)")},
                 R"("abort": "LowerPriority")"),
             Leaf("Act", "wander", R"("Ticks": 10)")}),
        true, R"({"name": "SeeEnemy", "type": "SharedBool", "value": false})"));
    // The guarded attack stands before wander in the selector, and that place gives it the higher
    // priority.
    tree->EnableBehavior();
    Take();
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_THAT(Take(), ElementsAre("check see", "start wander", "update wander"));
    // While wander runs, the guard of the earlier branch is still asked on each tick, before
    // wander's own update.
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_THAT(Take(), ElementsAre("check see", "update wander"));
    tree->SetVariableValue("SeeEnemy", true);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    // "check see" comes twice: first as the watch that finds the condition true and ends wander,
    // then as the first child of the branch, which starts from its beginning. All of it happens
    // within one tick.
    EXPECT_THAT(Take(), ElementsAre("check see", "end wander", "check see", "start attack", "update attack"));
}

TEST_F(AiBtTree, RandomSelectorTriesEveryChildInVaryingOrders) {
    std::set<std::vector<std::string>> orders;
    auto tree = Make(Asset(Node(
        "RandomSelector", {Leaf("Check", "a", R"("Value": false)"), Leaf("Check", "b", R"("Value": false)"),
                           Leaf("Check", "c", R"("Value": false)")})));
    tree->EnableBehavior();
    // All children fail at once, so a run takes one tick and the loop makes 30 separate runs.
    for (int run = 0; run < 30; ++run) {
        EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
        auto lines = Take();
        // Comparing as sets leaves the order out: only the three names have to match.
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
                  (std::set<std::string>{"check a", "check b", "check c"}));
        orders.insert(lines);
    }
    // Three children have six orders. If these are equally likely, 30 equal runs in a row have a
    // chance of about one in 6 to the power of 29, so the test does not depend on a seed.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(AiBtTree, TaskThatThrowsFailsTheRunAndTheTreeGoesOn) {
    auto tree =
        Make(Asset(Node("Parallel", {Leaf("Act", "other", R"("Ticks": 3)"), R"({"task": "bttest.Throw"})"})));
    tree->EnableBehavior();
    Take();
    // The exception does not leave Tick but turns into a failed run.
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    // Besides being ended, the other child is reset, which an ordinary failure in a Parallel does
    // not do.
    EXPECT_THAT(Take(), ElementsAre("start other", "update other", "end other", "reset other"));
    // The tree stays enabled: a further tick answers Failure again, not Inactive.
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
}

TEST_F(AiBtTree, CallbacksForEndedTasksAreDropped) {
    auto tree = Make(Asset(Leaf("Act", "wait", R"("Ticks": 2)")));
    tree->EnableBehavior();
    tree->Tick();
    // This reference is good only until the tree is destroyed; after that only the wrapped
    // callbacks may be used.
    Task& task = tree->Root();
    int calls = 0;
    // The two wrappers add different amounts, 1 and 10 per call, so the total tells which of them
    // got through.
    auto whileRunning = task.WhileRunning([&](int n) { calls += n; });
    auto whileAlive = task.WhileAlive([&](int n) { calls += 10 * n; });
    whileRunning(1);
    EXPECT_EQ(calls, 1);
    tree->Tick();  // the run ends
    whileRunning(1);
    EXPECT_EQ(calls, 1);
    tree->Tick();  // a new run of the same task: an old callback still does not belong to it
    whileRunning(1);
    EXPECT_EQ(calls, 1);
    // The run it was made in is over, but the task object still exists, so 10 is added: 1 + 10 =
    // 11.
    whileAlive(1);
    EXPECT_EQ(calls, 11);
    // Destroys the task while both wrappers live on. Calling them must do nothing, and the total
    // stays at 11.
    tree.reset();
    whileAlive(1);
    whileRunning(1);
    EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace engine::bt::test
