// The HUD's score panel: the own line, the top lines coloured friend or enemy, and each team mode's
// counters drawn from the local player's side.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/ui/battle/ScorePanel.h"

namespace {

using namespace game;

// Without a team the entry fits free-for-all. The flag is a parameter so that a test can tell
// whose flag a line shows.
RankData Entry(const std::string& name, std::int32_t fraction, ETeam team = ETeam::None,
               const std::string& flags = "Flag_1") {
    RankData r;
    r.Name = name;
    r.Fraction = fraction;
    r.Team = team;
    r.Flags = flags;
    return r;
}

// The input only points at the two lists, and the default for teams is a temporary that lives
// until the call's full expression ends. The input must therefore not be kept beyond this
// function.
ScorePanelView Build(const std::vector<RankData>& ranks, const std::string& local, std::size_t lines,
                     EMatchMode mode = EMatchMode::Turbulence, const std::vector<RankTeamData>& teams = {},
                     std::optional<CapturePointState> point = std::nullopt) {
    ScorePanelInput in;
    in.Ranks = &ranks;
    in.Teams = &teams;
    in.LocalName = local;
    in.LineCount = lines;
    in.Mode = mode;
    in.CapturePoint = point;
    return ScorePanel::Build(in);
}

TEST(UiBattleScorePanel, LinesAndTheirColours) {
    const std::vector<RankData> ranks = {Entry("Cy", 9, ETeam::Blue), Entry("Ann", 5, ETeam::Red),
                                         Entry("Bo", 2, ETeam::Red, "Flag_7")};
    EXPECT_FALSE(Build(ranks, "Di", 5).Draw);  // the local score has not arrived: nothing moves

    // The list is already in order, and the rank is the place in it counted from 1, so Bo at index
    // 2 gets "3". Five lines are asked for with three entries, and the remaining two must come
    // back blank so that old text is cleared.
    ScorePanelView view = Build(ranks, "Bo", 5, EMatchMode::Bounty);
    ASSERT_TRUE(view.Draw);
    EXPECT_EQ(view.Own.Rank, "3");
    EXPECT_EQ(view.Own.Name, "Bo");
    EXPECT_EQ(view.Own.Fraction, "2");
    EXPECT_EQ(view.Own.Flags, "Flag_7");
    // Stops the test on a wrong size, because the loop below indexes all five lines.
    ASSERT_EQ(view.Lines.size(), 5u);
    struct Line {
        const char* Rank;
        const char* Name;
        bool Friend;
        bool Flag;
    };
    const std::vector<Line> expected = {
        {"1", "Cy", false, true}, {"2", "Ann", true, true}, {"3", "Bo", true, true},
        {"", "", false, false},   {"", "", false, false},
    };
    // Friend follows the local player's team: Bo is Red, so Ann is a friend and Cy, who is Blue,
    // is not. The two blank lines count as no friend and have no flag.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.Lines[i].Rank, expected[i].Rank);
        EXPECT_EQ(view.Lines[i].Name, expected[i].Name);
        EXPECT_EQ(view.Lines[i].Friend, expected[i].Friend);
        EXPECT_EQ(view.Lines[i].Flags.has_value(), expected[i].Flag);
    }

    // Free-for-all: no teams, so only entries of the local name are friends, a namesake included.
    const std::vector<RankData> ffa = {Entry("Ann", 3), Entry("Bo", 2), Entry("Ann", 1)};
    // With two entries named Ann the own line takes the first, hence rank "1" and not "3".
    view = Build(ffa, "Ann", 3);
    EXPECT_EQ(view.Own.Rank, "1");
    EXPECT_TRUE(view.Lines[0].Friend);
    EXPECT_FALSE(view.Lines[1].Friend);
    EXPECT_TRUE(view.Lines[2].Friend);
    EXPECT_FALSE(view.Counters);
}

TEST(UiBattleScorePanel, TeamCountersFromTheLocalSide) {
    // Blue is put first on purpose: the sums have to be found by team and not by their place in
    // the list.
    const std::vector<RankTeamData> sums = {RankTeamData(ETeam::Blue, 5), RankTeamData(ETeam::Red, 3)};
    // Red stands at 40 and Blue at 70. The last two numbers are the sides' steps towards taking
    // the point, shown as tenths of a bar, so Blue's 6 becomes 0.6.
    const CapturePointState point{EOccupationTeam::Blue, 40, 70, 0, 6};
    // Red and Blue here are the widgets and not the teams: which team's number lands on which
    // widget depends on the mode and on the local side.
    struct Case {
        const char* What;
        EMatchMode Mode;
        ETeam Local;
        std::vector<RankTeamData> Sums;
        std::optional<CapturePointState> Point;
        std::optional<std::string> Red, Blue;  // none: no counters
        std::optional<float> RedBar, BlueBar, FillRed, FillBlue;
        std::optional<std::string> Desc;
    };
    // In Bounty the own side is on the Red widget: with Red local it shows Red's 3, with Blue
    // local Blue's 5. Crystal and Carry put the own side on the Blue widget instead, so a Red
    // player there sees the enemy's 5 on Red and the own 3 on Blue. Carry swaps the fills in the
    // same way and words the description from the local side, leaving it unset while nobody holds
    // the point.
    const std::vector<Case> cases = {
        {"bounty, Red local: each widget its own team's payout",
         EMatchMode::Bounty,
         ETeam::Red,
         sums,
         {},
         "3",
         "5",
         {},
         {},
         {},
         {},
         {}},
        {"bounty, Blue local: swapped",
         EMatchMode::Bounty,
         ETeam::Blue,
         sums,
         {},
         "5",
         "3",
         {},
         {},
         {},
         {},
         {}},
        {"bounty, a team without an entry counts 0",
         EMatchMode::Bounty,
         ETeam::Red,
         {RankTeamData(ETeam::Blue, 4)},
         {},
         "0",
         "4",
         {},
         {},
         {},
         {},
         {}},
        {"crystal, Red local: own on the Blue widget",
         EMatchMode::Crystal,
         ETeam::Red,
         sums,
         {},
         "5",
         "3",
         5.f,
         3.f,
         {},
         {},
         {}},
        {"crystal, Blue local", EMatchMode::Crystal, ETeam::Blue, sums, {}, "3", "5", 3.f, 5.f, {}, {}, {}},
        {"carry, Blue local holding",
         EMatchMode::Carry,
         ETeam::Blue,
         {},
         point,
         "40%",
         "70%",
         40.f,
         70.f,
         0.f,
         0.6f,
         "<color=#0096FAFF>我方占领中</color>"},
        {"carry, Red local, the enemy holds",
         EMatchMode::Carry,
         ETeam::Red,
         {},
         point,
         "70%",
         "40%",
         70.f,
         40.f,
         0.6f,
         0.f,
         "<color=#D00000FF>敌方占领中</color>"},
        {"carry, nobody holds: the text stays",
         EMatchMode::Carry,
         ETeam::Red,
         {},
         CapturePointState{EOccupationTeam::None, 0, 0, 4, 0},
         "0%",
         "0%",
         0.f,
         0.f,
         0.f,
         0.4f,
         {}},
        {"carry without a capture point", EMatchMode::Carry, ETeam::Red, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {"a local player without a team",
         EMatchMode::Bounty,
         ETeam::None,
         sums,
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {}},
        {"PvE has no counters", EMatchMode::PvE, ETeam::Red, sums, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The local team is not passed separately: it is read from the rank entry that bears the
        // local name.
        ScorePanelView view = Build({Entry("Me", 1, c.Local)}, "Me", 1, c.Mode, c.Sums, c.Point);
        ASSERT_TRUE(view.Draw);
        // Comparing presence first lets the cases without counters stop here, before anything
        // empty is dereferenced.
        ASSERT_EQ(view.Counters.has_value(), c.Red.has_value());
        if (!view.Counters) continue;
        EXPECT_EQ(view.Counters->RedCount, *c.Red);
        EXPECT_EQ(view.Counters->BlueCount, *c.Blue);
        EXPECT_EQ(view.Counters->RedBar, c.RedBar);
        EXPECT_EQ(view.Counters->BlueBar, c.BlueBar);
        // The two fills come as a pair, so the presence of FillRed stands for both.
        ASSERT_EQ(view.Counters->FillRed.has_value(), c.FillRed.has_value());
        if (c.FillRed) {
            // Tenths such as 0.6 have no exact float value, so the fills are compared with a
            // tolerance. The bars hold whole numbers and can be compared exactly.
            EXPECT_FLOAT_EQ(*view.Counters->FillRed, *c.FillRed);
            EXPECT_FLOAT_EQ(*view.Counters->FillBlue, *c.FillBlue);
        }
        EXPECT_EQ(view.Counters->Desc, c.Desc);
    }
}

}  // namespace
