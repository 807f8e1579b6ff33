// [modes] The team and free-for-all levels in one client: the battle windows in their order, the
// goal line once loading has finished, one result window per match whatever arrives twice, the
// revive countdown only for the local hero's death while the match runs, and the camp rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "src/core/LevelHooks.h"
#include "src/core/SceneHelper.h"
#include "src/modes/OnlineTeamBountyLevel.h"
#include "src/modes/OnlineTeamCarryLevel.h"
#include "src/modes/OnlineTeamCrystalLevel.h"
#include "src/modes/OnlineTurbulenceLevel.h"
#include "src/ui/battle/FightArrowWnd.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/FightReviveWnd.h"
#include "src/ui/battle/FightTeamBountyWnd.h"
#include "src/ui/battle/FightTeamCarryWnd.h"
#include "src/ui/battle/FightTeamCrystalWnd.h"
#include "src/ui/battle/FightTipModeWnd.h"
#include "src/ui/battle/FightTurbulenceWnd.h"
#include "src/ui/battle/Scoreboard.h"
#include "src/ui/framework/Window.h"
#include "src/ui/framework/WindowRoot.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using namespace game;
using tumbleroo::test::ClientFixture;

class BattleLevels : public ClientFixture {
protected:
    BattleLevels() {
        Mount();
        MakeWindowRoot();
        LevelSetup row;  // long enough a countdown to be seen open
        row.RevivalTime = 5;
        SceneHelper::CurrentScene(row);
    }
    template <class L>
    L& Make() {
        return engine::GameObject::Create("Level").AddComponent<L>();
    }
    // The windows of the UI layer, in the order they were made.
    std::vector<std::string> UiWindows() {
        std::vector<std::string> names;
        for (engine::Transform* child : WindowRoot::UI()->children())
            if (!child->gameObject().IsDestroying()) names.push_back(child->gameObject().name());
        return names;
    }
    // A unit of that kind outside the network, the way the units tell the level of its death. Its
    // kind is set before it wakes, as its template does.
    void Die(EUnitType type) {
        engine::GameObject& go = engine::GameObject::Create("Unit");
        go.SetActive(false);
        auto& info = go.AddComponent<UnitInfo>();
        info.UnitType = type;
        go.SetActive(true);
        info.Unit->OnDead();
    }

    // Both kinds of battle level open the revive countdown for the local hero's death while the match
    // runs, and for nothing else.
    template <class L>
    void ReviveCases(const char* mode) {
        SCOPED_TRACE(mode);
        struct Case {
            const char* what;
            EUnitType dead;
            bool opens;
        };
        const Case cases[] = {{"a remote hero", EUnitType::OTHER_PLAYER, false},
                              {"a monster", EUnitType::MONSTER, false},
                              {"the local hero", EUnitType::LOCAL_PLAYER, true}};
        auto& level = engine::GameObject::Create("Level").AddComponent<L>();
        level.OnLoadingFinished();
        for (const Case& c : cases) {
            Die(c.dead);
            world.RunFor(0.5);
            EXPECT_EQ(Window<FightReviveWnd>::Exist(), c.opens) << c.what;
        }
        Window<FightReviveWnd>::Close();
        level.OnWin();
        Die(EUnitType::LOCAL_PLAYER);
        world.RunFor(1);
        EXPECT_FALSE(Window<FightReviveWnd>::Exist()) << "a death after the end";
        world.Destroy(&level.gameObject());
        world.Step(0.02);
    }
};

// The three team modes with the way each one's match ends in the cases below.
struct Bounty {
    using Level = OnlineTeamBountyLevel;
    using Result = FightTeamBountyWnd;
    static constexpr const char* kGoal =
        "目标: <color=#FF0000>击杀</color>敌方玩家收集<color=#FF0000>赏金</color>";
    static constexpr const char* kResult = "FightTeamBountyWnd";
    static constexpr bool kWin = true;
    static constexpr ETeamSum kSum = ETeamSum::Bountyrs;
};
struct Crystal {
    using Level = OnlineTeamCrystalLevel;
    using Result = FightTeamCrystalWnd;
    static constexpr const char* kGoal = "目标: 收集<color=#FF0000>10点水晶</color>";
    static constexpr const char* kResult = "FightTeamCrystalWnd";
    static constexpr bool kWin = false;
    static constexpr ETeamSum kSum = ETeamSum::Crystals;
};
struct Carry {
    using Level = OnlineTeamCarryLevel;
    using Result = FightTeamCarryWnd;
    static constexpr const char* kGoal = "目标: <color=#FF0000>占领</color>中心点";
    static constexpr const char* kResult = "FightTeamCarryWnd";
    static constexpr bool kWin = false;
    static constexpr ETeamSum kSum = ETeamSum::None;
};

template <class Mode>
class TeamModes : public BattleLevels {};
using Modes = ::testing::Types<Bounty, Crystal, Carry>;
TYPED_TEST_SUITE(TeamModes, Modes);

TYPED_TEST(TeamModes, ShowTheGoalOnceLoadedAndEndOnceInTheModesResultWindow) {
    using Result = typename TypeParam::Result;
    auto& level = this->template Make<typename TypeParam::Level>();
    ASSERT_TRUE(this->Until([] { return Window<FightArrowWnd>::Exist(); }));
    this->world.RunFor(1);
    const std::vector<std::string> battle = {"FightMainWnd",   "FightRandomSkillWnd",      "FightTipWnd",
                                             "FightKillerWnd", "FightContinuousKillerWnd", "FightArrowWnd"};
    EXPECT_EQ(this->UiWindows(), battle);
    EXPECT_TRUE(this->world.LogContains("BaseLevel: 找不到表格数据UnitBase[0]"));
    EXPECT_FALSE(Window<FightTipModeWnd>::Exist()) << "the goal waits for loading to finish";
    EXPECT_EQ(Scoreboard::TeamSumMode()(), TypeParam::kSum);

    // An end before loading has finished does nothing.
    level.OnWin();
    level.OnLose();
    this->world.RunFor(1);
    EXPECT_FALSE(Window<Result>::Exist());
    EXPECT_EQ(this->UiWindows(), battle);

    level.OnLoadingFinished();
    EXPECT_TRUE(LevelHooks::UpdateLevelTime()());
    ASSERT_TRUE(this->Until([] { return Window<FightTipModeWnd>::Exist(); }));
    EXPECT_EQ(Window<FightTipModeWnd>::Instance()->Desc(), TypeParam::kGoal);

    TypeParam::kWin ? level.OnWin() : level.OnLose();
    ASSERT_TRUE(this->Until([] { return Window<Result>::Exist(); }));
    Result* result = Window<Result>::Instance();
    EXPECT_EQ(result->IsWin(), TypeParam::kWin);
    this->world.Step(0.02);
    EXPECT_EQ(this->UiWindows(), std::vector<std::string>{TypeParam::kResult}) << "the battle windows closed";
    EXPECT_FALSE(LevelHooks::UpdateLevelTime()());

    // The host's end call arriving again, either way, changes nothing.
    level.OnWin();
    level.OnLose();
    this->world.RunFor(1);
    EXPECT_EQ(Window<Result>::Instance(), result);
    EXPECT_EQ(result->IsWin(), TypeParam::kWin);
    EXPECT_EQ(this->UiWindows(), std::vector<std::string>{TypeParam::kResult});
}

TEST_F(BattleLevels, TheFreeForAllEndsOnceInItsResultWindowWithNoGoal) {
    auto& level = Make<OnlineTurbulenceLevel>();
    ASSERT_TRUE(Until([] { return Window<FightArrowWnd>::Exist(); }));
    level.OnLoadingFinished();
    world.RunFor(1);
    EXPECT_FALSE(Window<FightTipModeWnd>::Exist());
    level.OnLose();
    ASSERT_TRUE(Until([] { return Window<FightTurbulenceWnd>::Exist(); }));
    FightTurbulenceWnd* result = Window<FightTurbulenceWnd>::Instance();
    level.OnWin();
    world.RunFor(1);
    EXPECT_EQ(Window<FightTurbulenceWnd>::Instance(), result);
    EXPECT_EQ(UiWindows(), std::vector<std::string>{"FightTurbulenceWnd"});
}

TEST_F(BattleLevels, OnlyTheLocalHerosDeathInARunningMatchOpensTheReviveCountdown) {
    ReviveCases<OnlineTeamBountyLevel>("team");
    ReviveCases<OnlineTurbulenceLevel>("free-for-all");
}

TEST(TeamCamps, AUnitsCampFollowsItsOwnersTeam) {
    struct Case {
        ETeam owner, local;
        EUnitCamp camp;
    };
    const Case cases[] = {{ETeam::Red, ETeam::Blue, EUnitCamp::ENEMY},
                          {ETeam::Blue, ETeam::Blue, EUnitCamp::FRIEND},
                          {ETeam::None, ETeam::None, EUnitCamp::FRIEND},
                          {ETeam::None, ETeam::Red, EUnitCamp::ENEMY}};
    for (const Case& c : cases)
        EXPECT_EQ(OnlineTeamLevel::CampOf(c.owner, c.local), c.camp)
            << static_cast<int>(c.owner) << " seen by " << static_cast<int>(c.local);
}

}  // namespace
