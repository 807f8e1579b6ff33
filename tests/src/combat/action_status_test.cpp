// A unit's action state follows its animator: the real hero template and controller, with test
// action data whose clip events report each firing to the unit.
#include <gtest/gtest.h>

#include "src/combat/ActionManager.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using game::EUnitType;

// A unit kind that counts what the clip events ask of it.
class ProbeUnit : public game::Unit {
public:
    using Unit::Unit;
    int fires = 0;
    std::vector<int> reloads;
    void ReceiveFire() override { ++fires; }
    void Reload(int type) override { reloads.push_back(type); }
};

// N0001 (layer 0, looping 0.8 s) fires at half of each loop; A0000 (layer 1, 0.3 s) reloads one
// at its start and fully at its very end; Rolling (layer 0, 0.6 s) switches flags by events; H0000
// (layer 2) leaves the flags alone.
constexpr const char* kActions = R"({"ID": 1001, "ActionGroups": [{"GroupNum": 0, "ActionList": [
  {"ID": "N0001", "CanMove": true, "CanRotate": true, "CanHurt": true, "CanAttack": true,
   "Events": [{"TriggerTime": 50, "EventType": 16, "EventDetailData": {"type": "EventClipType", "ClipType": 0}}]},
  {"ID": "A0000", "CanMove": false, "CanRotate": true, "CanHurt": true, "CanAttack": false, "ActionLevel": 30,
   "Events": [{"TriggerTime": 0, "EventType": 16, "EventDetailData": {"type": "EventClipType", "ClipType": 2}},
              {"TriggerTime": 100, "EventType": 16, "EventDetailData": {"type": "EventClipType", "ClipType": 1}}]},
  {"ID": "Rolling", "CanMove": true, "CanRotate": false, "CanHurt": false, "CanAttack": false,
   "Events": [{"TriggerTime": 40, "EventType": 2, "EventDetailData": {"type": "EventStatusOn", "Status": 2}},
              {"TriggerTime": 60, "EventType": 3, "EventDetailData": {"type": "EventStatusOff", "Status": 0}}]},
  {"ID": "H0000", "Stop": true, "CanMove": true, "CanRotate": true, "CanHurt": true, "CanAttack": true,
   "ActionLevel": 99}]}]})";

class ActionStatusTest : public tumbleroo::test::UnitFixture {
protected:
    ActionStatusTest() {
        WriteActions(1001, kActions);
        Mount();
        hero = &Make("Hero_1001", {}, [](engine::GameObject& object) {
            // A kind of its own: the component keeps the unit it finds and runs its creation step.
            auto* info = object.GetComponent<game::UnitInfo>();
            info->UnitType = static_cast<EUnitType>(-1);
            info->Unit = std::make_shared<ProbeUnit>(*info);
        });
        probe = dynamic_cast<ProbeUnit*>(&UnitOf(*hero));
        animator = hero->GetComponent<engine::Animator>();
        hero->GetComponent<engine::Rigidbody>()->useGravity(false);
        Frame();
    }
    game::ActionStatus& Status() { return StatusOf(*hero); }

    engine::GameObject* hero = nullptr;
    ProbeUnit* probe = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(ActionStatusTest, EventsFireOncePerCrossingAcrossLoopsAndOnEachLayer) {
    ASSERT_NE(probe, nullptr);
    const double start = world.Time().time;
    animator->SetBool("Move", true);
    animator->Play("N0001", 0, 0);
    animator->Play("A0000", 1, 0);
    // N0001 reaches half a loop at 0.4 s, 1.2 s and 2.0 s; A0000 plays once, 0 to 0.3 s.
    RunTo(start + 0.05);
    EXPECT_EQ(probe->reloads, (std::vector<int>{1}));
    EXPECT_EQ(probe->fires, 0);
    RunTo(start + 0.36);
    EXPECT_EQ(probe->reloads, (std::vector<int>{1, -1})) << "the event at the very end fires too";
    EXPECT_EQ(probe->fires, 0);
    RunTo(start + 0.45);
    EXPECT_EQ(probe->fires, 1);
    RunTo(start + 1.15);
    EXPECT_EQ(probe->fires, 1);
    RunTo(start + 1.25);
    EXPECT_EQ(probe->fires, 2);
    RunTo(start + 2.05);
    EXPECT_EQ(probe->fires, 3);
    EXPECT_EQ(probe->reloads, (std::vector<int>{1, -1})) << "a finished state fires no more";
}

TEST_F(ActionStatusTest, ANonLoopingStatePlayedAgainStartsOver) {
    const double start = world.Time().time;
    animator->Play("A0000", 1, 0);
    RunTo(start + 0.2);
    ASSERT_EQ(probe->reloads, (std::vector<int>{1}));
    Status().CanAttack(true);
    // A fade into the state it leaves: the second play is first seen part-way, at about 0.2.
    animator->CrossFade("A0000", 0.2f, 1, 0);
    Frames(6);
    EXPECT_EQ(probe->reloads, (std::vector<int>{1, 1})) << "the second play keeps its early events";
    EXPECT_FALSE(Status().CanAttack()) << "and takes its status again";
    RunTo(start + 0.7);
    EXPECT_EQ(probe->reloads, (std::vector<int>{1, 1, -1}));
}

TEST_F(ActionStatusTest, ActionsAndEventsSetTheFlagsAndTheLevel) {
    auto flags = [&] {
        auto& s = Status();
        return std::vector<bool>{s.CanMove(), s.CanRotate(), s.CanHurt(), s.CanAttack()};
    };
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, true}))
        << "states without actions change nothing";
    EXPECT_EQ(Status().ActionLevel(), 0);

    const double start = world.Time().time;
    animator->SetTrigger("Rolling");
    Frames(6);  // past the short fade into the roll
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Status().ActionLevel(), 10) << "no level of its own: the group's default";
    RunTo(start + 0.6 * 0.5);
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, true, false})) << "CanHurt on at 40";
    RunTo(start + 0.6 * 0.7);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, true, false})) << "CanMove off at 60";

    animator->Play("H0000", 2, 0);
    Frames(3);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, true, false})) << "a stopping action keeps the flags";
    EXPECT_EQ(Status().ActionLevel(), 10);

    animator->Play("A0000", 1, 0);
    Frames(2);
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(Status().ActionLevel(), 30);
}

TEST(ActionStatusSkillGate, TheVersionOfTheUnitsSkillLevelFires) {
    struct Case {
        int skillBaseId, skillLevel;
        bool holds;
        int level;
        bool fires;
    };
    const Case cases[] = {
        {0, -1, false, 0, true},  // an attack for everyone
        {0, 0, false, 0, false}, {5, 2, true, 2, true},   {5, 2, true, 1, false},
        {5, 1, true, 2, false},  {5, -1, false, 0, true},  // the version for units without the skill
        {5, -1, true, 2, false}, {5, 2, false, 0, false},
    };
    for (const Case& c : cases) {
        game::Data::AttackDef definition;
        definition.SkillBaseID = c.skillBaseId;
        definition.SkillLevel = c.skillLevel;
        EXPECT_EQ(game::ActionStatus::AttackDefFires(definition, c.holds, c.level), c.fires)
            << c.skillBaseId << " " << c.skillLevel << " " << c.holds << " " << c.level;
    }
}

class KnockBackTest : public ActionStatusTest {};

TEST_F(KnockBackTest, ALashPushesTheBodyInThePhysicsStepUntilItsTimeIsUsed) {
    auto* body = hero->GetComponent<engine::Rigidbody>();
    const engine::Vector3 before = body->position();
    Frames(10);
    EXPECT_EQ(body->position(), before) << "no lash, no force";

    Status().SetLashVelocity({600, 0, 0}, 0.05f);
    Status().SetLashVelocity({0, 0, 300}, 1.0f);  // weaker: the running push stays
    Frames(10);
    const engine::Vector3 pushed = body->position();
    EXPECT_GT(pushed.x, before.x);
    EXPECT_FLOAT_EQ(pushed.z, before.z);
    Frames(10);
    EXPECT_EQ(body->position(), pushed) << "the lash ran out";

    Status().SetLashVelocity({0, 0, 300}, 0.05f);   // after it ran out any push is taken
    Status().SetLashVelocity({0, 0, -800}, 0.05f);  // and a stronger one replaces a running one
    Frames(10);
    EXPECT_LT(body->position().z, pushed.z);
}

class BrokenActionData : public tumbleroo::test::UnitFixture {};

TEST_F(BrokenActionData, AUnitOfUndecodableDataStandsWithoutActions) {
    WriteBytes(1001, std::string("\x0a\x09\x08", 3));  // a group that claims more bytes than there are
    Mount();
    engine::GameObject& first = Make("Hero_1001");
    engine::GameObject& second = Make("Hero_1001");
    EXPECT_TRUE(world.LogContains("ActionManager: 动作数据解析失败 ID:1001"));
    EXPECT_TRUE(world.LogContains("ActionStatus: 找不到动作组数据 ID:1001 GroupIndex:0"));
    int decodeErrors = 0;
    for (const std::string& line : world.CapturedLog())
        decodeErrors += line.find("解析失败") != std::string::npos;
    EXPECT_EQ(decodeErrors, 1) << "the failure is cached for the scene";
    ASSERT_NE(UnitOf(second).ActionStatus(), nullptr);

    first.GetComponent<engine::Animator>()->SetTrigger("Rolling");
    Frames(5);
    EXPECT_TRUE(StatusOf(first).CanRotate()) << "nothing plays the data";
}

class ActionCache : public tumbleroo::test::UnitFixture {};

TEST_F(ActionCache, OneCopyPerKindAndSceneAndMissingDataLoggedOnce) {
    WriteActions(-5, R"({"ID": -5})");
    Mount();
    auto& cache = game::ActionManager::Instance();
    auto first = cache.GetUnitActionInfo(2001);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ID, 2001);
    EXPECT_EQ(cache.GetUnitActionInfo(2001), first);

    EXPECT_EQ(cache.GetUnitActionInfo(7), nullptr);
    EXPECT_EQ(cache.GetUnitActionInfo(7), nullptr);
    ASSERT_TRUE(cache.GetUnitActionInfo(-5)) << "Action_-5";
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const std::string& line : world.CapturedLog()) n += line.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("ActionManager: 找不到动作数据 ID:7"), 1);

    cache.Clear();
    EXPECT_EQ(cache.GetUnitActionInfo(7), nullptr);
    EXPECT_EQ(count("ActionManager: 找不到动作数据 ID:7"), 2);
    EXPECT_NE(cache.GetUnitActionInfo(2001), first) << "a new scene decodes again";
}

}  // namespace
