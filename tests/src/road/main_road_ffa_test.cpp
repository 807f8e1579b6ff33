// [road] The free-for-all road as four players play it, by tapping through the windows of client
// worlds in one process against the realtime service and the game server over ENet on 127.0.0.1:
// four fresh accounts meet in one running free-for-all and fight; one player's game dies mid-match
// while the other three fight on, a hit and a kill seen alike on every client; the player comes back
// into the match through the reconnection window, and the match ends by its clock with a result and
// a report from everyone. A failure names the step of the road that did not happen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/road/RoadShots.h"
#include "tests/src/road/RoadSteps.h"

#include "src/core/SceneHelper.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/FightTurbulenceWnd.h"
#include "src/ui/lobby/ReconnectionWnd.h"

namespace {

using namespace tumbleroo::test;
using namespace tumbleroo::test::road;

constexpr int kSecondHero = 2;  // the hero shop's entry of hero 1003, which every new account owns
constexpr float kReach = 6;     // metres: well inside the submachine gun's reach
// The harness's free-for-all level runs five minutes; the road plays a shorter clock on every
// client, as a level row of that limit would.
constexpr int kLimitTime = 75;

void ShortenClock(engine::World& world) {
    LobbyClients::In(world, [] {
        game::LevelSetup row = game::SceneHelper::CurrentScene();
        row.LimitTime = kLimitTime;
        game::SceneHelper::CurrentScene(row);
        return 0;
    });
}

int Hp(engine::World& world, game::Unit& unit) {
    return LobbyClients::In(world, [&] { return unit.GetAttrib(game::EPA::HP_CURRENT); });
}

// The kills the scoreboard of the client in world credits to the account.
int KillsOn(engine::World& world, const std::string& account) {
    return LobbyClients::In(world, [&] {
        for (const game::RankData& row : game::SceneHelper::RankDataList())
            if (row.Account == account) return row.KillerCount;
        return -1;
    });
}

game::FightTurbulenceWnd* Result(engine::World& world) {
    return LobbyClients::In(world, [] { return game::Window<game::FightTurbulenceWnd>::Instance(); });
}

TEST(MainRoad, FourPlayersFightAFreeForAllToItsEndAndOneComesBackAfterItsGameDied) {
    // Four registrations and eight logins from the one address of the harness.
    LobbyClients c(
        {.freeForAllScene = "Battle_Turbulence_01", .attemptsPerSource = 20, .net = LobbyNet::Loopback});
    RoadShots shots;
    const std::vector<std::string> names = {"ann", "bob", "cat", "dan"};
    std::vector<engine::World*> players;
    for (const std::string& name : names) {
        players.push_back(c.NewPlayerInLobby(name));
        ASSERT_TRUE(players.back()) << Step("registration and login") << " of " << name;
    }
    engine::World& ann = *players[0];
    engine::World& bob = *players[1];
    engine::World& cat = *players[2];
    // Dan's game dies mid-match, so the pictures are of its client: it draws only until then. Its
    // lobby is taken once nothing covers it any more.
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Settled(*players[3]); })) << Step("the lobby");
    c.RunSeconds(1);
    shots.Take(c, *players[3], "lobby.png");

    for (std::size_t i = 0; i < players.size(); ++i)
        ASSERT_TRUE(c.StartFreeForAll(*players[i], kSecondHero))
            << Step("hero choice and the start") << " of " << names[i];
    for (engine::World* world : players) ShortenClock(*world);
    const std::string room = RoomOf(ann);
    for (engine::World* world : players) ASSERT_EQ(RoomOf(*world), room) << Step("one free-for-all room");
    ASSERT_TRUE(c.RunUntil([&] { return EverySees(players, 4); })) << Step("every hero on every client");
    for (engine::World* world : players)
        EXPECT_TRUE(LobbyClients::Open<game::FightMainWnd>(*world)) << Step("the start: the HUD");

    c.RunSeconds(2);  // the heroes set up on every client
    for (std::size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(names[i]);
        Fight(c, *players[i]);
    }
    shots.Take(c, *players[3], "match.png");

    c.Kill("dan");
    players.pop_back();
    ASSERT_TRUE(c.RunUntil([&] {
        return LobbyClients::Client(ann).CurrentRoom()->PlayerCount() == 3 && EverySees(players, 3);
    })) << Step("the others play on without the dead game");
    const int clock = LevelTime(ann);
    c.RunSeconds(2);
    for (engine::World* world : players) {
        EXPECT_EQ(RoomOf(*world), room) << Step("the others play on without the dead game");
        EXPECT_GT(LevelTime(*world), clock) << Step("the others play on: the match clock runs");
    }

    // Bob drags its attack joystick toward ann's hero and fires, from beyond the gun's reach.
    ASSERT_TRUE(CopyOf(ann, cat) && CopyOf(ann, bob)) << Step("the fight: ann's hero on the others");
    const engine::Vector3 toAnn = Position(ann) - Position(bob);
    const engine::Vector2 aim = engine::Vector2(toAnn.x, toAnn.z).Normalized() * 80.0f;
    const int clip = Clip(bob);
    EXPECT_TRUE(Hold(c, bob, "InputAttack", aim, 1, [] { return game::InputHelper::IsAttack(); }))
        << Step("the fight: bob aims at ann");
    EXPECT_LT(Clip(bob), clip) << Step("the fight: bob fires at ann");
    // Cat, next to ann, holds its attack button still: a held tap aims at the nearest enemy and
    // fires. The hit, decided on cat's client as its hit volumes do, lands on ann's client and is
    // seen on bob's; then ann fires back the same way until cat falls.
    ASSERT_TRUE(CopyOf(cat, ann) && CopyOf(cat, bob)) << Step("the fight: cat's hero on the others");
    ASSERT_LT(engine::Vector3::Distance(Position(ann), Position(cat)), kReach)
        << Step("the fight: ann and cat within reach");
    const int full = Hp(ann, Hero(ann));
    EXPECT_TRUE(HoldUntil(c, cat, "InputAttack", {}, 10, [&] { return Hp(ann, Hero(ann)) < full; }))
        << Step("a hit lands");
    EXPECT_TRUE(c.RunUntil([&] { return Hp(bob, *CopyOf(ann, bob)) < full; }, 2))
        << Step("a hit lands: seen on the others");
    ASSERT_TRUE(HoldUntil(c, ann, "InputAttack", {}, 20, [&] { return Hero(cat).Dead(); })) << Step("a kill");
    EXPECT_TRUE(
        c.RunUntil([&] { return LobbyClients::In(bob, [&] { return CopyOf(cat, bob)->Dead(); }); }, 2))
        << Step("a kill: the dead hero seen dead on the others");
    for (engine::World* world : players)
        EXPECT_TRUE(c.RunUntil([&] { return KillsOn(*world, "ann") == 1; }, 3))
            << Step("a kill: credited to the killer on every client");

    engine::World& back = c.Launch("dan");
    ASSERT_TRUE(c.LogInRemembered(back)) << Step("the login after the restart");
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::ReconnectionWnd>(back); }))
        << Step("the reconnection window");
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Loaded(back, kFreeForAllLevel); }))
        << Step("the rejoin through reconnection");
    EXPECT_EQ(RoomOf(back), room) << Step("the rejoin: the same room");
    ShortenClock(back);
    players.push_back(&back);
    ASSERT_TRUE(c.RunUntil([&] { return EverySees(players, 4); }))
        << Step("the rejoin: its hero on every client");

    // The free-for-all ends when its clock runs out, on every client at once.
    ASSERT_TRUE(c.RunUntil([&] { return Result(ann); }, kLimitTime)) << Step("the end by the mode's clock");
    c.RunSeconds(0.2);
    for (std::size_t i = 0; i < players.size(); ++i)
        EXPECT_TRUE(Result(*players[i])) << Step("the end on every client at once") << " of " << names[i];
    ASSERT_TRUE(c.RunUntil(
        [&] {
            for (const std::string& name : names)
                if (!c.ServerAccount(name)->Battles) return false;
            return true;
        },
        10))
        << Step("the reports reaching the game server");
    c.RunSeconds(2);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(c.ServerAccount(names[i])->Battles, 1)
            << Step("one report per player") << " of " << names[i];
        EXPECT_EQ(KillsOn(*players[i], "ann"), 1) << Step("the result: ann's kill") << " on " << names[i];
    }
    EXPECT_EQ(Result(ann)->Report().KillerCount, 1) << Step("the result: ann's kill in its report");
}

}  // namespace
