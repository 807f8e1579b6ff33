// The local hero's statistics: experience across level-ups with the level-up heal, kills and
// assists by mode with the kill streak, the bounty and the pets' bonuses, the strength per second,
// and the one-second "appeared" window after shots.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "src/units/KillFeedHooks.h"
#include "src/units/LocalPlayerHooks.h"
#include "tests/src/units/LocalPlayerFixture.h"

namespace {

using game::EBattleMode;
using game::KillFeedHooks;
using game::LocalPlayerHooks;

// What the hero told the battle windows, in the world of the test.
struct Told {
    EBattleMode mode = EBattleMode::None;
    int skillPoints = 0;
    std::vector<game::KillerData> feed;
    std::vector<game::ContinuousKillerData> banners;
};
Told& TellMe() {
    return engine::World::Current().Get<Told>();
}

// Filled when the test starts, after the battle windows' own fillers: in this program the hooks
// tell the test instead of the windows.
class LocalPlayerScore : public tumbleroo::test::LocalPlayerFixture {
protected:
    void SetUp() override {
        LocalPlayerHooks::Mode().Fill([] { return TellMe().mode; });
        LocalPlayerHooks::AddSkillPoint().Fill([] { ++TellMe().skillPoints; });
        KillFeedHooks::Killer().Fill([](const game::KillerData& d) { TellMe().feed.push_back(d); });
        KillFeedHooks::Streak().Fill(
            [](const game::ContinuousKillerData& d) { TellMe().banners.push_back(d); });
        LocalPlayerFixture::SetUp();
    }
};

TEST_F(LocalPlayerScore, ExperienceRaisesTheLevelAsOftenAsItReachesAndEachLevelUpHealsHalf) {
    // The hero's rows: level n needs n x 100 to the next and has 900 + n x 100 hit points; 5 is last.
    struct Case {
        int damage, exp;
        int level, curExp, hp, points;
    };
    const Case cases[] = {
        {0, 50, 1, 50, 1000, 0},       {0, 50, 2, 0, 1100, 1},  // a full hero's heal stops at the new maximum
        {900, 200, 3, 0, 800, 2},                               // 200 + 600 of the new 1200
        {0, 750, 5, 50, 1400, 4},                               // two levels in one call
        {0, 10000, 5, 10050, 1400, 4},                          // the last level keeps the experience
    };
    for (const Case& c : cases) {
        hero->AddHP(-c.damage);
        hero->AddExp(c.exp);
        EXPECT_EQ(hero->UnitInfo()->Level, c.level) << c.exp;
        EXPECT_EQ(hero->CurExp(), c.curExp) << c.exp;
        EXPECT_EQ(hero->GetAttrib(game::EPA::HP_CURRENT), c.hp) << c.exp;
        EXPECT_EQ(TellMe().skillPoints, c.points) << c.exp;
    }
}

TEST_F(LocalPlayerScore, KillsAndAssistsScoreAndTheStreakCountsOnlyInTheOnlineModes) {
    struct Case {
        EBattleMode mode;
        int kills;
        int streak, bounty, streakBanners;
    };
    const Case cases[] = {
        {EBattleMode::None, 3, 0, 1, 0},
        {EBattleMode::Turbulence, 3, 3, 1, 2},  // a banner from the second kill on
        {EBattleMode::TeamBounty, 4, 4, 5, 3},
        {EBattleMode::TeamCrystal, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        NewHero();
        TellMe() = Told{c.mode};
        for (int i = 0; i < c.kills; ++i) hero->AddKillerUnit(1002, "victim", 120);
        hero->AddAssists(60);
        EXPECT_EQ(hero->KillerCount(), c.kills);
        EXPECT_EQ(hero->AssistsCount(), 1);
        EXPECT_EQ(hero->Fraction(), c.kills * 120 + 60);
        EXPECT_EQ(hero->ContinuousKillerCount(), c.streak) << static_cast<int>(c.mode);
        EXPECT_EQ(hero->ContinuousBountyr(), c.bounty) << static_cast<int>(c.mode);
        EXPECT_EQ(TellMe().banners.size(), static_cast<std::size_t>(c.streakBanners));
        ASSERT_EQ(TellMe().feed.size(), static_cast<std::size_t>(c.kills));
        EXPECT_EQ(TellMe().feed.back().DeadName, "victim");
    }
}

TEST_F(LocalPlayerScore, DyingCostsTheKillScoreAndPaysOutTheBounty) {
    TellMe() = Told{EBattleMode::TeamBounty};
    hero->AddFraction(30);
    for (int i = 0; i < 4; ++i) hero->AddKillerUnit(1002, "victim", 0);
    ASSERT_EQ(hero->ContinuousBountyr(), 5);
    hero->AddHP(-100000);
    EXPECT_TRUE(hero->Dead());
    EXPECT_EQ(hero->Fraction(), 0) << "30 less the kill score of 100, not below 0";
    EXPECT_EQ(hero->BountyCount(), 5);
    EXPECT_EQ(hero->ContinuousBountyr(), 1);
    EXPECT_EQ(hero->ContinuousKillerCount(), 0);
    EXPECT_EQ(hero->DeadCount(), 1);
    EXPECT_FALSE(Param("Move"));

    hero->OnRevive();
    EXPECT_FALSE(hero->Dead());
    EXPECT_EQ(hero->GetAttrib(game::EPA::HP_CURRENT), hero->GetAttrib(game::EPA::HP_MAX));
}

TEST_F(LocalPlayerScore, ARevivePlacesTheHeroAtASpawnObjectOfItsModeOrLeavesItWhereItDied) {
    engine::GameObject& spawn = engine::GameObject::Create("0");
    spawn.tag("Respawn");
    spawn.transform().position({7, 0, 3});
    struct Case {
        EBattleMode mode;
        engine::Vector3 at;
    };
    // In a team mode the tag is the team's; a hero of no team stays.
    for (const Case& c : {Case{EBattleMode::Turbulence, {7, 0, 3}}, Case{EBattleMode::Team, {-2, 0, 0}}}) {
        TellMe().mode = c.mode;
        hero->Transform()->position({-2, 0, 0});
        hero->AddHP(-100000);
        hero->OnRevive();
        EXPECT_NEAR(engine::Vector3::Distance(hero->Transform()->position(), c.at), 0, 1e-4f)
            << static_cast<int>(c.mode);
    }
}

TEST_F(LocalPlayerScore, TheAirRaidKillIsFedAsTheRedLabel) {
    hero->CheckAttacker(-1);
    hero->AddHP(-100000);
    ASSERT_EQ(TellMe().feed.size(), 1u);
    EXPECT_EQ(TellMe().feed[0].AttackerName, "<color=#FF0000>轰炸区</color>");
}

TEST_F(LocalPlayerScore, StrengthGrowsFiveASecondAndShotsKeepTheHeroSeenForASecondAfterTheLast) {
    const int before = hero->Strength();
    RunTo(Now() + 2.05);
    EXPECT_GE(hero->Strength() - before, 10);

    Arm(5001);
    const double first = Now();
    for (int shot = 0; shot < 3; ++shot) {
        hero->ReceiveFire();
        EXPECT_TRUE(hero->IsAppeared);
        RunTo(first + 0.5 * (shot + 1));
        EXPECT_TRUE(hero->IsAppeared) << shot;
    }
    RunTo(first + 1.0 + 1.05);  // a second after the third shot
    EXPECT_FALSE(hero->IsAppeared);
}

}  // namespace
