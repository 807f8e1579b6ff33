// The scoreboard rebuilt from a room's properties: the exchange sort with its own order on ties, the
// team sums by mode, and the members whose published values are skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/proto/Codec.h"
#include "src/core/SceneHelper.h"
#include "src/ui/battle/Scoreboard.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace game;
using engine::net::PropertyTable;
using engine::net::Value;

// Team, Bountyrs and Crystals keep the defaults of RankData, so a test that needs them sets them
// on the returned record.
RankData Row(const std::string& name, std::int32_t fraction, std::int32_t kills = 0,
             std::int32_t assists = 0) {
    RankData r;
    r.Name = name;
    r.Fraction = fraction;
    r.KillerCount = kills;
    r.AssistsCount = assists;
    return r;
}

// Encodes the record the way a member's "Rank" property holds it, so Rebuild and ReadRanks have to
// decode real bytes and are not handed a ready record.
Value Published(const RankData& r) {
    std::string bytes = engine::proto::Encode(r);
    return Value(engine::net::Bytes(bytes.begin(), bytes.end()));
}

std::vector<std::string> Names(const std::vector<RankData>& list) {
    std::vector<std::string> names;
    for (const auto& r : list) names.push_back(r.Name);
    return names;
}

// For the tests that read the captured log or the standings behind SceneHelper, which need a
// running world. The other tests pass their own lists in and do without one.
class UiBattleScoreboardWorld : public tumbleroo::test::WorldFixture {};

TEST(UiBattleScoreboard, ExchangeSortKeepsItsOwnOrderOnTies) {
    struct Case {
        const char* What;
        std::vector<std::pair<std::string, std::int32_t>> In;
        std::vector<std::string> Out;
    };
    // The first case tells this sort from a stable one. Cy (2) changes places with Ann (1) at the
    // top, which puts Ann behind Bo although both have 1; a stable sort would give Cy, Ann, Bo. In
    // the third case Bo moves up first and Cy, being equal, cannot displace it, so those two keep
    // their order.
    const std::vector<Case> cases = {
        {"a tie is reordered by a greater entry further down",
         {{"Ann", 1}, {"Bo", 1}, {"Cy", 2}},
         {"Cy", "Bo", "Ann"}},
        {"equal entries never swap with each other", {{"Ann", 1}, {"Bo", 1}, {"Cy", 1}}, {"Ann", "Bo", "Cy"}},
        {"a tie at the top keeps member order", {{"Ann", 1}, {"Bo", 2}, {"Cy", 2}}, {"Bo", "Cy", "Ann"}},
        {"descending with negatives",
         {{"Ann", -5}, {"Bo", 3}, {"Cy", 0}, {"Di", 7}},
         {"Di", "Bo", "Cy", "Ann"}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<RankData> list;
        for (const auto& [name, value] : c.In) list.push_back(Row(name, value));
        // The field to sort by is passed as a member pointer, and whole records move with it,
        // which is why comparing names is enough to check the order.
        SceneHelper::SortDescending(list, &RankData::Fraction);
        EXPECT_EQ(Names(list), c.Out);
    }
}

TEST(UiBattleScoreboard, RowsComeFromTheRoomWithTheRoomsTeams) {
    RankData ann = Row("Ann", 1);
    ann.Team = ETeam::Blue;  // what the record says is ignored
    RankData cy = Row("Cy", 2);
    // Each member owns two properties, the name followed by "Rank" and the name followed by
    // "Team". They are read separately, so one can be present without the other.
    PropertyTable room = {
        {"AnnRank", Published(ann)},         {"AnnTeam", Value(std::uint8_t{1})},
        {"BoRank", Published(Row("Bo", 1))}, {"BoTeam", Value(std::uint8_t{7})},  // no team
        {"CyRank", Published(cy)},           {"CyTeam", Value(std::uint8_t{2})},
        {"DiTeam", Value(std::uint8_t{2})},  // joined, nothing published yet
    };
    std::vector<RankData> ranks;
    std::vector<RankTeamData> teams;
    Scoreboard::Rebuild({"Ann", "Bo", "Cy", "Di"}, room, ETeamSum::None, ranks, teams);
    // Cy leads with 2. Ann and Bo tie at 1 and end up reversed, because Cy swapped places with
    // Ann. Di has a team but no record and gets no row.
    EXPECT_EQ(Names(ranks), (std::vector<std::string>{"Cy", "Bo", "Ann"}));
    ASSERT_EQ(ranks.size(), 3u);
    // The team byte 2 reads as Blue and 1 as Red, which overrides the Blue inside Ann's own
    // record. Bo's 7 is no known team and falls back to None instead of being cast through.
    EXPECT_EQ(ranks[0].Team, ETeam::Blue);
    EXPECT_EQ(ranks[1].Team, ETeam::None);
    EXPECT_EQ(ranks[2].Team, ETeam::Red);
}

// One bad value must cost only its own member a row. Bo's has the wrong type, Cy's cannot be
// decoded and Di's is one byte over the size limit, while Ann before them and Ed after them are
// still read.
TEST_F(UiBattleScoreboardWorld, SkipsValuesThatAreNoScore) {
    PropertyTable room = {
        {"AnnRank", Published(Row("Ann", 4))},
        {"BoRank", Value(std::int32_t{5})},
        {"CyRank", Value(engine::net::Bytes{0x0a, 0x09, 'x'})},  // a name longer than its bytes
        {"DiRank", Value(engine::net::Bytes(Scoreboard::kMaxRankBytes + 1, 0))},
        {"EdRank", Published(Row("Ed", 2))},
    };
    auto ranks = Scoreboard::ReadRanks({"Ann", "Bo", "Cy", "Di", "Ed"}, room);
    EXPECT_EQ(Names(ranks), (std::vector<std::string>{"Ann", "Ed"}));
    std::string log;
    // The lines are joined because only the member's name in brackets matters, not the wording or
    // the order of the log entries.
    for (const auto& line : world.CapturedLog()) log += line + "\n";
    for (const char* who : {"[Bo]", "[Cy]", "[Di]"}) EXPECT_NE(log.find(who), std::string::npos) << who;
}

TEST(UiBattleScoreboard, TeamSumsFollowTheModeInScoreOrder) {
    auto member = [](const std::string& name, std::int32_t fraction, ETeam team, std::int32_t bounty,
                     std::int32_t crystals) {
        RankData r = Row(name, fraction);
        r.Team = team;
        r.Bountyrs = bounty;
        r.Crystals = crystals;
        return r;
    };
    // Already in descending score order, as SumTeams expects. Bo has no team but large amounts, so
    // counting him anywhere would show up in the sums.
    const std::vector<RankData> sorted = {
        member("Ann", 9, ETeam::Blue, 3, 1), member("Bo", 5, ETeam::None, 50, 50),
        member("Cy", 4, ETeam::Red, 4, 6), member("Di", 1, ETeam::Blue, 2, 2)};
    // Blue gets 3 from Ann and 2 from Di, which makes 5; Red has only Cy's 4. Bo adds no third
    // entry.
    auto bounty = Scoreboard::SumTeams(sorted, ETeamSum::Bountyrs);
    ASSERT_EQ(bounty.size(), 2u);
    EXPECT_EQ(bounty[0].Team, ETeam::Blue);  // the best scorer's team first
    EXPECT_EQ(bounty[0].Fraction, 5);
    EXPECT_EQ(bounty[1].Team, ETeam::Red);
    EXPECT_EQ(bounty[1].Fraction, 4);
    // Blue now has 1 + 2 = 3 against Red's 6 and still comes first: the teams follow the order of
    // their best scorers, not the size of their sums.
    auto crystals = Scoreboard::SumTeams(sorted, ETeamSum::Crystals);
    ASSERT_EQ(crystals.size(), 2u);
    EXPECT_EQ(crystals[0].Fraction, 3);
    EXPECT_EQ(crystals[1].Fraction, 6);
    EXPECT_TRUE(Scoreboard::SumTeams({member("Bo", 1, ETeam::None, 5, 5)}, ETeamSum::Bountyrs).empty());
    // 2147483647 + 9 does not fit in 32 bits. The sum has to stop at the maximum, where a plain
    // addition would overflow.
    auto huge = Scoreboard::SumTeams(
        {member("A", 0, ETeam::Red, 2147483647, 0), member("B", 0, ETeam::Red, 9, 0)}, ETeamSum::Bountyrs);
    EXPECT_EQ(huge[0].Fraction, 2147483647);

    // Modes without team sums leave what the last team mode left.
    std::vector<RankData> ranks;
    std::vector<RankTeamData> teams = {RankTeamData(ETeam::Red, 8)};
    Scoreboard::Rebuild({"Ann"}, {{"AnnRank", Published(Row("Ann", 1))}}, ETeamSum::None, ranks, teams);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].Fraction, 8);
}

TEST_F(UiBattleScoreboardWorld, BestEntriesLeaveTheListInTheirOrder) {
    // With no standings there is no best entry, so callers have to expect null.
    EXPECT_EQ(SceneHelper::GetByFraction(), nullptr);
    EXPECT_EQ(SceneHelper::GetByKillerCount(), nullptr);
    EXPECT_EQ(SceneHelper::GetByAssistsCount(), nullptr);

    // Bo and Cy tie on kills, and Ann and Cy tie on score, so the results below depend on the
    // order each sort leaves behind.
    SceneHelper::RankDataList() = {Row("Ann", 10, 1, 5), Row("Bo", 8, 4, 0), Row("Cy", 10, 4, 2)};
    RankData* killer = SceneHelper::GetByKillerCount();
    ASSERT_NE(killer, nullptr);
    // Each getter sorts the shared list in place and returns its front. The pointer is therefore
    // only good until the next getter call, which may put another member's record at the same
    // address.
    EXPECT_EQ(killer, &SceneHelper::RankDataList().front());  // the entry itself, not a copy
    EXPECT_EQ(killer->Name, "Bo");
    EXPECT_EQ(Names(SceneHelper::RankDataList()), (std::vector<std::string>{"Bo", "Cy", "Ann"}));
    // Starting from Bo, Cy, Ann, the sort by assists (0, 2, 5) gives Ann, Cy, Bo. The sort by
    // score then finds 10, 10, 8 and swaps nothing, so Ann stays ahead of Cy.
    EXPECT_EQ(SceneHelper::GetByAssistsCount()->Name, "Ann");
    EXPECT_EQ(SceneHelper::GetByFraction()->Name, "Ann");
    EXPECT_EQ(Names(SceneHelper::RankDataList()), (std::vector<std::string>{"Ann", "Cy", "Bo"}));

    // Outside a battle room the rebuild keeps the last standings.
    SceneHelper::RankTeamDataList() = {RankTeamData(ETeam::Blue, 3)};
    Scoreboard::UpdateRankData();
    EXPECT_EQ(SceneHelper::RankDataList().size(), 3u);
    EXPECT_EQ(SceneHelper::RankTeamDataList().size(), 1u);
}

}  // namespace
