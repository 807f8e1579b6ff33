// [road] The main road of the game as players play it, by tapping through the windows of client
// worlds in one process against the realtime service and the game server of tumbleroo-server:
// fresh accounts register and log in, pick a hero, meet in one match that starts on every client,
// a hero dies and revives, and the match ends by its clock with one result on both, the team road
// over loopback ENet; in a free-for-all of four, a player whose game died mid-match comes back into
// it through the reconnection window while the others play on. A failure names the step of the road
// that did not happen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/road/TeamRoad.h"

#include "src/ui/lobby/ReconnectionWnd.h"

namespace {

using namespace tumbleroo::test;
using namespace tumbleroo::test::road;

constexpr int kLimitTime = 30;  // seconds of a team match: the road plays one to its end

TEST(MainRoad, TwoFreshPlayersFromRegistrationThroughADeathAndReviveToTheEndOfATeamMatch) {
    LobbyClients c({.teamScene = "Battle_Bounty_01", .teamLimitTime = kLimitTime, .net = LobbyNet::Loopback});
    TeamRoadEnd end;
    PlayTeamRoad(c, kLimitTime, end);
}

TEST(MainRoad, FourPlayersInAFreeForAllAndOneComesBackAfterItsGameDied) {
    // Four registrations and eight logins from the one address of the harness.
    LobbyClients c({.freeForAllScene = "Battle_Turbulence_01", .attemptsPerSource = 20});
    const std::vector<std::string> names = {"ann", "bob", "cat", "dan"};
    std::vector<engine::World*> players;
    for (const std::string& name : names) {
        players.push_back(c.NewPlayerInLobby(name));
        ASSERT_TRUE(players.back()) << Step("registration and login") << " of " << name;
    }
    for (std::size_t i = 0; i < players.size(); ++i)
        ASSERT_TRUE(c.StartFreeForAll(*players[i], kSecondHero))
            << Step("hero choice and the start") << " of " << names[i];
    const std::string room = RoomOf(*players[0]);
    for (engine::World* world : players) ASSERT_EQ(RoomOf(*world), room) << Step("one free-for-all room");
    ASSERT_TRUE(c.RunUntil([&] { return EverySees(players, 4); })) << Step("every hero on every client");

    c.Kill("dan");
    players.pop_back();
    ASSERT_TRUE(c.RunUntil([&] {
        return LobbyClients::Client(*players[0]).CurrentRoom()->PlayerCount() == 3 && EverySees(players, 3);
    })) << Step("the others play on without the dead game");
    const int clock = LevelTime(*players[0]);
    c.RunSeconds(2);
    for (engine::World* world : players) {
        EXPECT_EQ(RoomOf(*world), room) << Step("the others play on without the dead game");
        EXPECT_GT(LevelTime(*world), clock) << Step("the others play on: the match clock runs");
    }

    engine::World& back = c.Launch("dan");
    ASSERT_TRUE(c.LogInRemembered(back)) << Step("the login after the restart");
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::ReconnectionWnd>(back); }))
        << Step("the reconnection window");
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Loaded(back, kFreeForAllLevel); }))
        << Step("the rejoin through reconnection");
    EXPECT_EQ(RoomOf(back), room) << Step("the rejoin: the same room");
    players.push_back(&back);
    ASSERT_TRUE(c.RunUntil([&] { return EverySees(players, 4); }))
        << Step("the rejoin: its hero on every client");
}

}  // namespace
