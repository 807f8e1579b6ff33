// A unit's skill package: levels up and down against the skill table, the kept share of hit points,
// packages from other clients taken whole or not at all, and two clients agreeing on a hero's skills.
#include <gtest/gtest.h>

#include "engine/core/Async.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RealtimeClient.h"
#include "engine/proto/Codec.h"
#include "src/units/SkillPackage.h"
#include "tests/src/units/UnitFixture.h"
#include "tests/support/net/WorldCluster.h"

namespace {

using game::SkillPackage;

// A unit kind with hit points, whose skill 2013 raises its maximum by 100 per level.
class HitPointUnit : public game::Unit {
public:
    using Unit::Unit;
    int hp = 0;
    int hpMax = 0;
    int GetAttrib(game::EPA idx) override {
        if (idx == game::EPA::HP_CURRENT) return hp;
        if (idx == game::EPA::HP_MAX) return hpMax;
        return 0;
    }
    // A maximum of 0 stays 0, which the case without a maximum relies on. Otherwise level 0 gives
    // 100, level 1 gives 200 and level 2 gives 300.
    void UpdateSkillAttributes() override {
        if (hpMax > 0) hpMax = 100 + 100 * SkillLevel(2013);
    }
    // Adds without a limit at the maximum, so the tests see exactly the amount the package handed
    // over.
    void AddHP(int value) override { hp += value; }
};

class SkillPackageTest : public tumbleroo::test::UnitFixture {
protected:
    void SetUp() override {
        Mount();
        // The callback sets the type to -1 and puts a HitPointUnit in place by hand, so the
        // template's own kind is not used. The unchecked cast in Unit() depends on this.
        hero = &Make("Hero_1001", {}, [](engine::GameObject& object) {
            auto* info = object.GetComponent<game::UnitInfo>();
            info->UnitType = static_cast<game::EUnitType>(-1);
            info->Unit = std::make_shared<HitPointUnit>(*info);
        });
    }
    HitPointUnit& Unit() { return static_cast<HitPointUnit&>(UnitOf(*hero)); }
    bool Apply(int id) { return Await(Unit().ApplySkillItem(id)); }
    bool Remove(int id) { return Await(Unit().ApplyRemoveSkillItem(id)); }
    // Runs no frames: the task must already be finished when the call returns it, and only then is
    // its result read.
    bool Await(engine::Task<bool> task) {
        EXPECT_TRUE(task.IsDone()) << "nothing here waits";
        return task.Result();
    }
    // Besides collecting the levels, this checks that every held item has its table row, so each
    // comparison of levels in these tests covers the rows too.
    std::map<int, int> Levels() const {
        std::map<int, int> levels;
        for (const auto& [id, item] : UnitOf(*hero).SkillPackage().Items) {
            EXPECT_NE(item.SkillBase, nullptr) << id << " carries its row";
            levels[id] = item.Level;
        }
        return levels;
    }
    // Builds a package with levels but sets no table rows, much as one received from elsewhere.
    // The unit that takes it has to find the rows itself, which Levels() then checks.
    static SkillPackage LevelsOnly(const std::map<int, int>& levels) {
        SkillPackage package;
        for (auto [id, level] : levels) package.Items[id].Level = level;
        return package;
    }

    engine::GameObject* hero = nullptr;
};

TEST_F(SkillPackageTest, LevelsGoUpToTheTablesLastAndDownToNone) {
    struct Step {
        bool add;
        int id;
        bool result;
        std::map<int, int> levels;
    };
    // The steps build on each other. A refused change, such as the fourth add to 3000, leaves the
    // levels as they were. Taking the last level away removes the entry altogether, so 3001
    // disappears instead of staying at level 0.
    const Step steps[] = {
        {false, 3000, false, {}},  // not held
        {true, 3000, true, {{3000, 1}}},
        {true, 3000, true, {{3000, 2}}},
        {true, 3000, true, {{3000, 3}}},
        {true, 3000, false, {{3000, 3}}},  // the table ends at 3
        {true, 3001, true, {{3000, 3}, {3001, 1}}},
        {false, 3000, true, {{3000, 2}, {3001, 1}}},
        {false, 3001, true, {{3000, 2}}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.add ? Apply(step.id) : Remove(step.id), step.result) << step.add << " " << step.id;
        EXPECT_EQ(Levels(), step.levels) << step.add << " " << step.id;
    }
    // Only 3000 is left, at level 2, and the count is 1: it counts items, not their levels.
    EXPECT_EQ(UnitOf(*hero).SkillPackage().FindItemCountByType(1), 1);
}

TEST_F(SkillPackageTest, AnItemWithoutATableRowIsLogged) {
    // The item is still created, with a null row, so code that uses SkillBase must expect null for
    // an unknown id.
    game::SkillItem item(9999, 1);
    EXPECT_EQ(item.SkillBase, nullptr);
    EXPECT_TRUE(world.LogContains("SkillItem: 找不到表格数据SkillBase ID:9999 Level:1"));
}

TEST_F(SkillPackageTest, AnAddKeepsTheShareOfHitPoints) {
    struct Case {
        int hp, hpMax, hpAfter, hpMaxAfter;
        bool logged;
    };
    // In the first case 50 of 100 is a half; level 1 of the skill makes the maximum 200, so the
    // unit ends with 100. In the last case there is no maximum to divide by, so the hit points
    // stay at 30 and a message is logged.
    const Case cases[] = {
        {50, 100, 100, 200, false},  // half of the new maximum
        {0, 100, 0, 200, false},     // nothing to keep
        {100, 100, 200, 200, false},
        {30, 0, 30, 0, true},  // no maximum to take a share of
    };
    for (const Case& c : cases) {
        // Without this the skill would reach level 2 in the second case and the expected maximum
        // of 200 would no longer fit.
        Unit().SkillPackage().Items.clear();
        Unit().hp = c.hp;
        Unit().hpMax = c.hpMax;
        world.ClearCapturedLog();
        Unit().AddSkillItem(2013, false);
        EXPECT_EQ(Unit().hp, c.hpAfter) << c.hp << "/" << c.hpMax;
        EXPECT_EQ(Unit().hpMax, c.hpMaxAfter) << c.hp << "/" << c.hpMax;
        EXPECT_EQ(world.LogContains("HP_MAX为0"), c.logged) << c.hp << "/" << c.hpMax;
        // The skill is added in every case, even when the share could not be worked out.
        EXPECT_EQ(Levels(), (std::map<int, int>{{2013, 1}}));
    }
}

TEST_F(SkillPackageTest, AnUpdateStepsEachSkillTowardTheGivenLevels) {
    for (int i = 0; i < 3; ++i) Apply(3000);
    Apply(3001);
    // Starts from 3000 at 3 and 3001 at 1. 3001 climbs two levels at once and 3005 appears at 2,
    // while 3000, which the package lacks, only falls from 3 to 2.
    Unit().SetSkillPackage(LevelsOnly({{3001, 3}, {3005, 2}}));
    EXPECT_EQ(Levels(), (std::map<int, int>{{3000, 2}, {3001, 3}, {3005, 2}}))
        << "a skill the package lacks goes down one level; the rest match, with their rows";
    // Now 3001 falls straight from 3 to 1, because the package names its level. 3000 loses one
    // more level, so a skill that is left out can outlast several updates.
    Unit().SetSkillPackage(LevelsOnly({{3001, 1}, {3005, 2}}));
    EXPECT_EQ(Levels(), (std::map<int, int>{{3000, 1}, {3001, 1}, {3005, 2}}));
}

TEST_F(SkillPackageTest, APackageFromAnotherClientIsTakenWholeOrNotAtAll) {
    // Something already held, so that a rejected package can be seen to leave it untouched.
    Apply(3000);
    struct Case {
        const char* what;
        std::string bytes;
        const char* log;
    };
    std::string truncated = LevelsOnly({{3001, 2}, {3002, 1}}).Serialize();
    // Without its last byte the final entry is incomplete, so the parse fails as a whole.
    truncated.pop_back();
    // The bytes for level 0 are given with their length, 7, because they end in a zero byte that a
    // plain C string would drop. In the last case 3001 is acceptable by itself, but the level of
    // 3002 must keep both out.
    const Case cases[] = {
        {"truncated", truncated, "SkillPackage: 技能数据解析失败"},
        {"level 0", std::string("\x0a\x05\x08\xb9\x17\x12\x00", 7),
         "SkillPackage: 技能等级无效 ID:3001 Level:0"},
        {"a level no skill has", LevelsOnly({{3001, 2}, {3002, 2000000000}}).Serialize(),
         "SkillPackage: 技能等级无效 ID:3002 Level:2000000000"},
    };
    for (const Case& c : cases) {
        world.ClearCapturedLog();
        Unit().ReceiveSkillPackage(c.bytes);
        EXPECT_TRUE(world.LogContains(c.log)) << c.what;
        EXPECT_EQ(Levels(), (std::map<int, int>{{3000, 1}})) << c.what << ": nothing applied";
    }
    // A good package does go through: 3001 arrives at level 2, and 3000, which it does not name,
    // is gone.
    Unit().ReceiveSkillPackage(LevelsOnly({{3001, 2}}).Serialize());
    EXPECT_EQ(Levels(), (std::map<int, int>{{3001, 2}}));
}

class SkillPackageInARoom : public ::testing::Test {
protected:
    // Each client has a world of its own, so the log capture and the mount are done once inside
    // each one.
    SkillPackageInARoom() : cluster(2) {
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            cluster.In(i, [&] {
                cluster.World(i).CaptureLog(true);
                cluster.World(i).Get<engine::Resources>().Mount(TUMBLEROO_BUILT_CONTENT_DIR);
            });
    }
    // Nothing on this path is checked for null, so the client must already know the view. The test
    // waits for that before it uses client 0.
    game::Unit& UnitOf(std::size_t client, int32_t viewId) {
        return *cluster.Net(client).FindView(viewId)->gameObject().GetComponent<game::UnitInfo>()->Unit;
    }
    tumbleroo::test::WorldCluster cluster;
};

TEST_F(SkillPackageInARoom, AnotherClientRebuildsTheOwnersPackageFromTheRoom) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    // Made on client 1, which therefore owns the hero and is the one to change its skills.
    engine::GameObject* made = cluster.In(
        1, [&] { return cluster.Net(1).Instantiate("Hero_1001", {}, engine::Quaternion::Identity()); });
    ASSERT_NE(made, nullptr);
    const int32_t hero = made->GetComponent<engine::NetworkView>()->viewID();
    ASSERT_TRUE(cluster.RunUntil([&] { return cluster.Net(0).FindView(hero) != nullptr; }));
    cluster.In(1, [&] {
        game::Unit& mine = UnitOf(1, hero);
        mine.AddSkillItem(3000, true);
        mine.AddSkillItem(3000, true);
        mine.AddSkillItem(3004, true);
    });
    // What a client sees of the owner's package: the room property under the owner's nickname.
    std::string published;
    // The adds may reach the room one after another, so the first package seen may hold only 3000.
    // Since 3004 is added last, a package with two skills already has 3000 at level 2.
    ASSERT_TRUE(cluster.RunUntil([&] {
        return cluster.In(0, [&] {
            const auto* room = cluster.World(0).Get<engine::NetworkService>().Client().CurrentRoom();
            const auto* owner = room->GetPlayer(cluster.Net(0).FindView(hero)->ownerActorNr());
            auto found = room->properties.find(game::Unit::SkillPackageKey(owner->nickname));
            const auto* bytes =
                found == room->properties.end() ? nullptr : found->second.Get<engine::net::Bytes>();
            if (!bytes) return false;
            published.assign(bytes->begin(), bytes->end());
            // Bytes that do not parse count as an empty package, so the wait goes on instead of
            // failing.
            return game::SkillPackage::Parse(published).value_or(SkillPackage{}).Items.size() == 2;
        });
    }));
    // The test hands the bytes over itself, inside client 0's world, so it covers the published
    // form and its reading, not the moment at which a client would pick it up.
    cluster.In(0, [&] { UnitOf(0, hero).ReceiveSkillPackage(published); });
    auto levels = [&](std::size_t client) {
        std::map<int, int> out;
        for (const auto& [id, item] : UnitOf(client, hero).SkillPackage().Items) out[id] = item.Level;
        return out;
    };
    // Checks the exact levels first, since two empty packages would also agree with each other.
    EXPECT_EQ(levels(0), (std::map<int, int>{{3000, 2}, {3004, 1}}));
    EXPECT_EQ(levels(0), levels(1));
}

}  // namespace
