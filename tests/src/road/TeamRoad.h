#pragma once
// The team road as two players play it, by tapping through the windows of their client worlds:
// two fresh accounts register and log in, pick a hero, meet in one ranked team room that starts on
// both, fight through the HUD until a hero dies and revives, see one result when the mode's clock
// ends the match, report it and come back to the lobby with its reward. It runs against whatever
// services the harness was made with; a failure names the step of the road that did not happen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/src/road/RoadSteps.h"

#include "src/net/PlayerDataManager.h"
#include "src/records/UserAttrib.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/FightReviveWnd.h"
#include "src/ui/battle/FightTeamBountyWnd.h"

namespace tumbleroo::test::road {

inline constexpr int kSecondHero = 2;  // the hero shop's entry of hero 1003, which every new account owns
inline constexpr int kSecondHeroRole = 1003;
inline constexpr int kWinGold = 100, kLossGold = 50;  // what the game server pays for a team match

inline int Role(engine::World& world) {
    return LobbyClients::In(world, [] {
        auto attrib = game::PlayerDataManager::Instance().UserAttrib();
        return attrib ? attrib->Role : 0;
    });
}

inline int CachedGold(engine::World& world) {
    return LobbyClients::In(world, [] {
        auto attrib = game::PlayerDataManager::Instance().UserAttrib();
        return attrib ? attrib->Gold : -1;
    });
}

// What the road leaves behind: the players' worlds (in the lobby) and their gold there.
struct TeamRoadEnd {
    std::vector<std::string> names = {"red", "blue"};
    std::vector<engine::World*> players;
    std::vector<int> gold;
};

// The whole road; the harness's team level must be a bounty level of limitTime seconds. Where the
// game server runs in the test's process, its records are checked too.
inline void PlayTeamRoad(LobbyClients& c, int limitTime, TeamRoadEnd& end) {
    const std::vector<std::string>& names = end.names;
    for (const std::string& name : names) {
        ASSERT_TRUE(c.Register(c.Launch(name), name, name + "-secret"))
            << Step("registration") << " of " << name;
        c.Kill(name);  // the new player closes the game in its tutorial
    }

    std::vector<engine::World*>& players = end.players;
    std::vector<int> goldBefore;
    for (const std::string& name : names) {
        engine::World& world = c.Launch(name);
        ASSERT_TRUE(c.LogInRemembered(world) && c.RunUntil([&] {
            return LobbyClients::Loaded(world, kLobby) && LobbyClients::Open<game::InGameMainWnd>(world);
        })) << Step("login")
            << " of " << name;
        players.push_back(&world);
        goldBefore.push_back(CachedGold(world));
    }
    engine::World& red = *players[0];
    engine::World& blue = *players[1];

    for (engine::World* world : players) {
        ASSERT_TRUE(c.Click(*world, "InGameMainWnd/Root/ButtonOnlineTeam")) << Step("the team mode's button");
        ASSERT_TRUE(c.ChooseHero(*world, kSecondHero)) << Step("hero choice");
        ASSERT_TRUE(c.RunUntil([&] { return Role(*world) == kSecondHeroRole; })) << Step("hero choice");
        ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::MatchWnd>(*world); }))
            << Step("matchmaking");
    }
    ASSERT_TRUE(c.RunUntil([&] { return !RoomOf(red).empty() && RoomOf(red) == RoomOf(blue); }))
        << Step("matchmaking into one team room");

    ASSERT_TRUE(c.RunUntil([&] {
        return LobbyClients::Loaded(red, kTeamLevel) && LobbyClients::Loaded(blue, kTeamLevel) &&
               EverySees(players, 2);
    })) << Step("the start on both");
    for (engine::World* world : players) {
        EXPECT_TRUE(LobbyClients::Open<game::FightMainWnd>(*world)) << Step("the start on both: the HUD");
        ASSERT_TRUE(Seen(*world).local) << Step("the start on both: the local hero");
    }

    c.RunSeconds(2);  // the heroes set up on both clients
    Fight(c, red);
    // Once the warm-up's barriers are down, both walk into the lane south of the middle crates,
    // within the weapon's reach of each other, and blue holds the attack button still: a held tap
    // aims at the nearest enemy and fires until red falls.
    ASSERT_TRUE(c.RunUntil([&] { return BarriersDown(red) && BarriersDown(blue); }, 30))
        << Step("the end of the warm-up");
    // Toward the middle, south into the lane, then toward the middle again. A running hero slides
    // on about 1.7 m after the stick is let go, so each leg ends that much short of its mark.
    constexpr float kOpen = 9.5f, kLane = -4.8f, kNearMiddle = 4.5f;
    for (engine::World* world : players) {
        const engine::Vector3 inward{world == &red ? 1.0f : -1.0f, 0, 0};
        auto within = [&](float x) { return [&, x] { return std::abs(Position(*world).x) < x; }; };
        ASSERT_TRUE(WalkAlong(c, *world, inward, within(kOpen)) &&
                    WalkAlong(c, *world, {0, 0, -1}, [&] { return Position(*world).z < kLane; }) &&
                    WalkAlong(c, *world, inward, within(kNearMiddle)))
            << Step("the walk into reach");
    }
    ASSERT_TRUE(CopyOf(red, blue)) << Step("the start on both: red's hero on blue's client");
    ASSERT_TRUE(HoldUntil(c, blue, "InputAttack", {}, 20, [&] { return Seen(red).local->Dead(); }))
        << Step("a death by blue's fire");
    EXPECT_TRUE(
        c.RunUntil([&] { return LobbyClients::In(blue, [&] { return CopyOf(red, blue)->Dead(); }); }, 2))
        << Step("a death: the dead hero seen dead on the other client");
    c.RunSeconds(1);
    EXPECT_TRUE(LobbyClients::Open<game::FightReviveWnd>(red)) << Step("a death: the revive countdown");
    EXPECT_FALSE(LobbyClients::Open<game::FightReviveWnd>(blue))
        << Step("a death: no countdown for the living");
    // Null once the match has ended and the level is gone.
    ASSERT_TRUE(c.RunUntil([&] { return Seen(red).local && !Seen(red).local->Dead(); }, 10))
        << Step("the revive");
    EXPECT_FALSE(LobbyClients::Open<game::FightReviveWnd>(red)) << Step("the revive: the countdown closed");

    // The bounty mode ends when its clock runs out, on both clients at once; the heroes are on
    // opposite teams, so one window tells a win and the other a loss.
    auto result = [](engine::World& world) {
        return LobbyClients::In(world, [] { return game::Window<game::FightTeamBountyWnd>::Instance(); });
    };
    ASSERT_TRUE(c.RunUntil([&] { return result(red) || result(blue); }, limitTime + 5))
        << Step("the end by the mode's clock");
    c.RunSeconds(0.2);
    ASSERT_TRUE(result(red) && result(blue)) << Step("the end on both at once");
    EXPECT_NE(result(red)->IsWin(), result(blue)->IsWin()) << Step("the same result on both");
    const std::vector<bool> won = {result(red)->IsWin(), result(blue)->IsWin()};

    // Each report reaches the game server once and counts: one battle, the gold of its result.
    if (c.Servers()) {
        ASSERT_TRUE(c.RunUntil(
            [&] { return c.ServerAccount("red")->Battles && c.ServerAccount("blue")->Battles; }, 10))
            << Step("the reports reaching the game server");
        c.RunSeconds(2);
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(c.ServerAccount(names[i])->Battles, 1)
                << Step("one report per player") << " of " << names[i];
            EXPECT_EQ(c.ServerAccount(names[i])->Data->Attrib->Gold,
                      goldBefore[i] + (won[i] ? kWinGold : kLossGold))
                << Step("the reward on the server") << " of " << names[i];
        }
    }

    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::World& world = *players[i];
        ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Active(world, "ButtonConfirm"); }, 10) &&
                    c.Click(world, "ButtonConfirm") &&
                    c.RunUntil([&] { return LobbyClients::Active(world, "ButtonClose"); }) &&
                    c.Click(world, "ButtonClose"))
            << Step("the way back from the result") << " of " << names[i];
        ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Loaded(world, kLobby); }))
            << Step("back in the lobby") << " of " << names[i];
        const int reward = won[i] ? kWinGold : kLossGold;
        EXPECT_TRUE(c.RunUntil([&] { return CachedGold(world) == goldBefore[i] + reward; }, 5))
            << Step("the reward in the cache") << " of " << names[i] << ": " << CachedGold(world) << " for "
            << goldBefore[i] << " + " << reward;
        end.gold.push_back(CachedGold(world));
    }
}

}  // namespace tumbleroo::test::road
