// The result windows' arithmetic: who wins each award on ties, what the report carries, the result
// row by place and the team scoreboard titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/battle/BattleReport.h"

namespace {

using namespace game;

// Checks the result arithmetic on hand-built boards, with no world or window. PickAwards returns
// the three award rows and also reorders the board it is given; Fill then takes the player's place
// from that final order and compares names with the picks. The picks must therefore run before
// Fill, and a caller that needs its own row copies it first. The remaining tests cover reward rows
// by place and the coloured titles.
RankData Row(const std::string& name, std::int32_t fraction, std::int32_t kills, std::int32_t assists,
             std::int32_t deaths = 0) {
    RankData r;
    r.Name = name;
    r.Fraction = fraction;
    r.KillerCount = kills;
    r.AssistsCount = assists;
    r.DeadCount = deaths;
    return r;
}

// Reduces a board to its order, which is enough to compare because each test row has its own name.
std::vector<std::string> Names(const std::vector<RankData>& list) {
    std::vector<std::string> names;
    for (const auto& r : list) names.push_back(r.Name);
    return names;
}

TEST(UiBattleReport, EachAwardGoesToTheFirstOfItsTieInTheOrderThePreviousPickLeft) {
    struct Case {
        const char* What;
        std::vector<RankData> Board;  // as the rebuild leaves it: score order
        const char *Killer, *Assists, *Mvp;
        // The order PickAwards leaves behind: by score, with equal scores in the order the earlier
        // picks produced.
        std::vector<std::string> Final;
    };
    // In the last case Cy's 2 kills bring Cy to the front, leaving Cy, Bo, Ann. Bo's 3 assists
    // then bring Bo to the front, so at the shared score of 10 Bo stands before Ann and takes the
    // Mvp, although the board listed Ann first.
    const std::vector<Case> cases = {
        {"shared kills go to the first in score order",
         {Row("Ann", 30, 4, 1), Row("Bo", 20, 4, 0), Row("Cy", 10, 1, 0)},
         "Ann",
         "Ann",
         "Ann",
         {"Ann", "Bo", "Cy"}},
        // The killer pick leaves Cy, Bo, Ann (Cy swapped in, Ann swapped to the end): Bo stands
        // before Ann when the assister pick runs.
        {"shared assists go to the first after the killer pick",
         {Row("Ann", 30, 1, 2), Row("Bo", 20, 1, 2), Row("Cy", 10, 5, 0)},
         "Cy",
         "Bo",
         "Ann",
         {"Ann", "Bo", "Cy"}},
        {"a shared score goes to the first after the assister pick",
         {Row("Ann", 10, 0, 0), Row("Bo", 10, 0, 3), Row("Cy", 5, 2, 0)},
         "Cy",
         "Bo",
         "Bo",
         {"Bo", "Ann", "Cy"}},
    };
    for (const Case& c : cases) {
        // PickAwards reorders its argument and the cases are const, so each one works on a copy.
        std::vector<RankData> board = c.Board;
        const AwardPicks picks = BattleReport::PickAwards(board);
        EXPECT_EQ(picks.Killer.Name, c.Killer) << c.What;
        EXPECT_EQ(picks.Assists.Name, c.Assists) << c.What;
        EXPECT_EQ(picks.Mvp.Name, c.Mvp) << c.What;
        EXPECT_EQ(Names(board), c.Final) << c.What;
    }
    // An empty board is valid input and yields picks with empty names.
    std::vector<RankData> none;
    EXPECT_EQ(BattleReport::PickAwards(none).Mvp.Name, "");
}

TEST(UiBattleReport, TheReportCarriesTheOwnRowTheFinalPlaceAndTheAwardsByName) {
    std::vector<RankData> board = {Row("Ann", 30, 1, 5), Row("Bo", 20, 7, 0, 2), Row("Cy", 10, 0, 0)};
    // Copied before the picks run, because they move rows about and an index would then depend on
    // the final order.
    const RankData local = board[1];
    const AwardPicks picks = BattleReport::PickAwards(board);
    // These totals are not in the published board rows, so they are passed to Fill separately.
    LocalCounts counts;
    counts.Damage = 321;
    counts.Drops = {{0, 2}, {2, 1}};
    counts.UpSkill = {{101, 3}};
    counts.UseSkillCount = 4;
    // Bo's 7 kills win the killer award, while Ann leads in assists (5) and score (30). The final
    // order is Ann, Bo, Cy, which makes Bo's place 2, counted from 1. The win flag is passed in,
    // not worked out from the place.
    const RequestBattleFinishedCmd r =
        BattleReport::Fill(board, local, picks, "Bo", false, 5001, 1003, counts);
    EXPECT_EQ(r.LevelID, 5001);
    EXPECT_EQ(r.Name, "Bo");
    EXPECT_EQ(r.Rank, 2);
    EXPECT_FALSE(r.IsWin);
    EXPECT_FALSE(r.IsMvp);
    EXPECT_TRUE(r.IsKiller);
    EXPECT_FALSE(r.IsAssists);
    EXPECT_EQ(r.Role, 1003);
    EXPECT_EQ(r.Fraction, 20);
    EXPECT_EQ(r.KillerCount, 7);
    EXPECT_EQ(r.DeadCount, 2);
    EXPECT_EQ(r.AssistsCount, 0);
    EXPECT_EQ(r.Damage, 321);
    // Asserted rather than expected, since the next line dereferences the result.
    ASSERT_NE(r.Drops.Find(2), nullptr);
    EXPECT_EQ(*r.Drops.Find(2), 1);
    ASSERT_NE(r.UpSkill.Find(101), nullptr);
    EXPECT_EQ(*r.UpSkill.Find(101), 3);
    EXPECT_EQ(r.UseSkillCount, 4);
}

TEST(UiBattleReport, TheFreeForAllResultRowGoesByPlace) {
    LevelSetup level;
    // The last number of a reward entry is its amount, which is what FirstAmount reads.
    level.WinReward = {{1, 1, 200}};
    level.LoseReward = {{1, 1, 50}};
    struct Case {
        int Rank;
        const char* Desc;  // "" for the template's own texts
        int Amount;
    };
    // Places 1 to 3 take the win reward and 4 to 6 the lose reward; 0 and 7 lie just outside and
    // give no row at all.
    const std::vector<Case> cases = {{1, "第一名", 200}, {3, "第三名", 200}, {4, "第四名", 50},
                                     {6, "第六名", 50},  {7, "", 0},         {0, "", 0}};
    for (const Case& c : cases) {
        const std::optional<ResultRow> row = BattleReport::PlaceRow(level, c.Rank);
        if (!*c.Desc) {
            EXPECT_FALSE(row) << c.Rank;
            continue;
        }
        ASSERT_TRUE(row) << c.Rank;
        EXPECT_EQ(row->Desc, c.Desc);
        EXPECT_EQ(BattleReport::FirstAmount(*row->Rewards), c.Amount) << c.Rank;
    }
    EXPECT_EQ(BattleReport::TeamRow(level, true).Desc, "胜利");
    EXPECT_EQ(BattleReport::FirstAmount(*BattleReport::TeamRow(level, false).Rewards), 50);
    // An empty reward list is accepted and tests as false.
    EXPECT_FALSE(BattleReport::FirstAmount({}));
}

TEST(UiBattleReport, TeamTitlesPutTheOwnTeamsScoreFirst) {
    // Bounty figures are losses, so a team's score is what the other team lost: local red reads
    // blue's 8 as its own and red's 5 as the opponent's. Crystal figures are used directly, so
    // local blue reads 7 against 4.
    const std::vector<RankTeamData> lost = {{ETeam::Red, 5}, {ETeam::Blue, 8}};     // bounty lost per team
    const std::vector<RankTeamData> carried = {{ETeam::Red, 4}, {ETeam::Blue, 7}};  // crystals per team
    // A team without an entry counts as 0, so local red gets 0 against 6.
    const std::vector<RankTeamData> blueOnly = {{ETeam::Blue, 6}};
    // The colours follow the side, not the team: the own score is blue on the left even when the
    // local team is Blue or Red.
    auto title = [](int own, const char* result, int other) {
        return "<color=#0096FAFF>" + std::to_string(own) + "</color>  " + result + "  <color=#D00000FF>" +
               std::to_string(other) + "</color>";
    };
    struct Case {
        const char* What;
        ETeamSum Mode;
        ETeam Local;
        const std::vector<RankTeamData>* Teams;
        bool IsWin;
        // Empty when the local player has no team, as there is no own side to put first.
        std::optional<std::string> Title;
    };
    const std::vector<Case> cases = {
        {"bounty, local red", ETeamSum::Bountyrs, ETeam::Red, &lost, true, title(8, "胜利", 5)},
        {"bounty, local blue", ETeamSum::Bountyrs, ETeam::Blue, &lost, false, title(5, "失败", 8)},
        {"crystal, local blue", ETeamSum::Crystals, ETeam::Blue, &carried, true, title(7, "胜利", 4)},
        {"crystal, missing red entry", ETeamSum::Crystals, ETeam::Red, &blueOnly, false, title(0, "失败", 6)},
        {"no team", ETeamSum::Crystals, ETeam::None, &carried, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleReport::ScoreTitle(c.Mode, c.Local, *c.Teams, c.IsWin), c.Title) << c.What;
    // This title carries no scores, so the colour alone follows the outcome: blue for success, red
    // for failure.
    EXPECT_EQ(BattleReport::CarryTitle(true), "<color=#0096FAFF>占领成功</color>");
    EXPECT_EQ(BattleReport::CarryTitle(false), "<color=#D00000FF>占领失败</color>");
}

}  // namespace
