// [net][session] Teams: the choice of FindTeam, and the clients of one room converging to even
// teams with only the newest member of an over-full team moving.
#include <gtest/gtest.h>

#include "src/net/session/TeamExtensions.h"
#include "tests/src/net/session/SessionWorlds.h"

namespace {

using namespace tumbleroo::test;
using game::ETeam;

ETeam TeamOf(SessionWorlds& w, std::size_t viewer, const engine::net::Player& member) {
    return w.In(viewer, [&] { return game::TeamExtensions::GetTeam(member); });
}

// Every world calls what its matchmaking window calls: FindTeam when it opens, then UpdateTeams
// once a second. Returns the teams each actor was seen in (by world 0) during `seconds` recounts.
std::map<std::int32_t, std::set<ETeam>> JoinAndRecount(SessionWorlds& w, std::size_t players, int seconds) {
    std::map<std::int32_t, std::set<ETeam>> seen;
    EXPECT_TRUE(w.EnterAll());
    w.In(0, [&] {
        w.Session(0).JointRandomOnlineTeam([] {});
        return 0;
    });
    EXPECT_TRUE(w.RunUntil([&] { return w.InRoom(0); }));
    for (std::size_t i = 1; i < players; ++i)
        w.In(i, [&] {
            w.Session(i).JointRandomOnlineTeam([] {});
            return 0;
        });
    const bool together = w.RunUntil([&] {
        for (std::size_t i = 0; i < players; ++i)
            if (!w.InRoom(i) || w.Room(i).PlayerCount() != static_cast<int>(players)) return false;
        return true;
    });
    EXPECT_TRUE(together);
    if (!together) return seen;
    for (std::size_t i = 0; i < players; ++i) {
        EXPECT_EQ(w.Room(i).name, w.Room(0).name);
        w.In(i, [&] {
            w.Session(i).FindTeam(4);
            return 0;
        });
    }
    for (int second = 0; second < seconds; ++second) {
        w.RunSeconds(1);
        for (std::size_t i = 0; i < players; ++i)
            w.In(i, [&] {
                w.Session(i).UpdateTeams(4);
                return 0;
            });
        for (const auto* member : w.Room(0).Players())
            if (TeamOf(w, 0, *member) != ETeam::None) seen[member->actor].insert(TeamOf(w, 0, *member));
    }
    return seen;
}

TEST(Teams, FourPlayersConvergeWithOnlyTheNewestMoving) {
    SessionWorlds w({.worlds = 4});
    // Everyone starts from empty lists, so everyone picks Red; the recounts then move actors 4 and 3.
    auto seen = JoinAndRecount(w, 4, 6);
    w.RunSeconds(1);
    for (std::size_t viewer = 0; viewer < 4; ++viewer) {
        std::map<ETeam, int> counts;
        for (const auto* member : w.Room(viewer).Players()) {
            ++counts[TeamOf(w, viewer, *member)];
            // Every member's account is readable by every other.
            const auto& props = w.Room(viewer).properties;
            auto it = props.find(member->nickname + "PlayerData");
            ASSERT_NE(it, props.end()) << member->nickname;
        }
        EXPECT_EQ(counts[ETeam::Red], 2) << viewer;
        EXPECT_EQ(counts[ETeam::Blue], 2) << viewer;
    }
    EXPECT_EQ(seen[1], std::set<ETeam>{ETeam::Red});
    EXPECT_EQ(seen[2], std::set<ETeam>{ETeam::Red});
    for (std::int32_t moved : {3, 4}) {
        const auto* member = w.Room(0).GetPlayer(moved);
        ASSERT_TRUE(member);
        EXPECT_EQ(TeamOf(w, 0, *member), ETeam::Blue) << moved;
    }
    // The recount lists hold the room as last counted.
    w.In(0, [&] {
        EXPECT_EQ(game::NetworkManager::PlayersPerTeam()[ETeam::Red].size(), 2u);
        EXPECT_EQ(game::NetworkManager::PlayersPerTeam()[ETeam::Blue].size(), 2u);
        return 0;
    });
}

// Two of four in Red and one in Blue: Red is at its share, not over it, so nobody moves again.
TEST(Teams, ATeamAtItsShareKeepsItsMembers) {
    SessionWorlds w({.worlds = 3});
    auto seen = JoinAndRecount(w, 3, 6);
    EXPECT_EQ(seen[1], std::set<ETeam>{ETeam::Red});
    EXPECT_EQ(seen[2], std::set<ETeam>{ETeam::Red});
    const auto* newest = w.Room(0).GetPlayer(3);
    ASSERT_TRUE(newest);
    EXPECT_EQ(TeamOf(w, 0, *newest), ETeam::Blue);
}

// FindTeam for a room of four, from the counts of the last recount.
struct PickCase {
    int red, blue;
    ETeam expected;
};

class FindTeamPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(FindTeamPick, JoinsTheSmallerTeamBelowItsShare) {
    const PickCase& c = GetParam();
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    w.In(0, [&] {
        w.Session(0).JointRandomOnlineTeam([] {});
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(0) && !w.Ui(0).Veil(); }));
    w.In(0, [&] {
        auto& teams = game::NetworkManager::PlayersPerTeam();
        teams[ETeam::Red].assign(static_cast<std::size_t>(c.red), engine::net::Player{});
        teams[ETeam::Blue].assign(static_cast<std::size_t>(c.blue), engine::net::Player{});
        w.Session(0).FindTeam(4);
        return 0;
    });
    w.RunFrames(5);
    EXPECT_EQ(TeamOf(w, 0, *w.Client(0).LocalPlayer()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, FindTeamPick,
                         ::testing::Values(PickCase{0, 0, ETeam::Red}, PickCase{1, 0, ETeam::Blue},
                                           PickCase{1, 1, ETeam::Red}, PickCase{2, 1, ETeam::Blue},
                                           PickCase{2, 2, ETeam::None}),
                         [](const auto& info) {
                             return "Red" + std::to_string(info.param.red) + "Blue" +
                                    std::to_string(info.param.blue);
                         });

TEST(Teams, NoTeamChangeWithoutAReadyConnection) {
    SessionWorlds w({.worlds = 1});
    w.In(0, [&] {
        game::TeamExtensions::SetTeam(engine::net::Player{}, ETeam::Red);
        w.Session(0).UpdateTeams(4);  // no room, no team: nothing
        return 0;
    });
    EXPECT_TRUE(w.Logged(0, "JoinTeam was called in state: Disconnected. Not connectedAndReady."));
}

}  // namespace
