// [modes] Two new players in one ranked match of the bounty mode on its own scene: each client
// makes its hero once on the network, both clients give the heroes their camps by the room's
// teams, a death opens the revive countdown only where the dead hero is the local one, and the end
// of the match wins on one side and loses on the other, once.
#include <gtest/gtest.h>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "engine/net/NetworkView.h"
#include "src/core/LevelHooks.h"
#include "src/modes/OnlineTeamBountyLevel.h"
#include "src/net/session/TeamExtensions.h"
#include "src/ui/battle/FightReviveWnd.h"
#include "src/ui/battle/FightTeamBountyWnd.h"
#include "src/ui/battle/FightTipModeWnd.h"
#include "tests/src/modes/BattleRoom.h"

namespace {

using namespace tumbleroo::test;

constexpr int kSecondHero = 2;  // the hero shop's entry of hero 1003, which every new account owns

game::ETeam LocalTeam(engine::World& world) {
    return LobbyClients::In(world, [&] {
        const auto* me = LobbyClients::Client(world).LocalPlayer();
        return me ? game::TeamExtensions::GetTeam(*me) : game::ETeam::None;
    });
}

TEST(TeamLevel, TwoPlayersPlayOneBountyMatchToItsEnd) {
    LobbyClients c({.teamScene = "Battle_Bounty_01"});
    engine::World* red = c.NewPlayerInLobby("red");
    ASSERT_TRUE(red);
    engine::World* blue = c.NewPlayerInLobby("blue");
    ASSERT_TRUE(blue);
    ASSERT_TRUE(c.StartTeamMatch(*red, kSecondHero));
    ASSERT_TRUE(c.StartTeamMatch(*blue, kSecondHero));
    ASSERT_TRUE(c.RunUntil(
        [&] { return LobbyClients::Loaded(*red, kTeamLevel) && LobbyClients::Loaded(*blue, kTeamLevel); }));
    ASSERT_TRUE(c.RunUntil([&] { return Seen(*red).all.size() == 2 && Seen(*blue).all.size() == 2; }));
    c.RunSeconds(2);  // a second copy of a hero would have come by now

    ASSERT_NE(LocalTeam(*red), game::ETeam::None);
    ASSERT_NE(LocalTeam(*blue), game::ETeam::None);
    ASSERT_NE(LocalTeam(*red), LocalTeam(*blue));
    for (engine::World* world : {red, blue}) {
        EXPECT_TRUE(EveryLevelBuilt(*world));
        SeenUnits seen = Seen(*world);
        ASSERT_EQ(seen.all.size(), 2u) << "each hero once";
        ASSERT_TRUE(seen.local);
        EXPECT_EQ(seen.friends, std::vector<game::Unit*>{seen.local.get()});
        ASSERT_EQ(seen.enemies.size(), 1u);
        EXPECT_NE(seen.enemies.front(), seen.local.get());
        EXPECT_EQ(seen.enemies.front()->UnitInfo()->UnitType, game::EUnitType::OTHER_PLAYER);
        EXPECT_EQ(seen.enemies.front()->UnitInfo()->UnitCamp, game::EUnitCamp::ENEMY);
        EXPECT_EQ(LobbyClients::In(*world,
                                   [] {
                                       auto* goal = game::Window<game::FightTipModeWnd>::Instance();
                                       return goal ? goal->Desc() : "<no goal>";
                                   }),
                  game::OnlineTeamBountyLevel::kGoal);
    }

    // Red's hero dies: its owner tells the room.
    LobbyClients::In(*red, [] {
        return game::UnitManager::Instance().LocalPlayer()->NetworkView()->RPC("RPCDead",
                                                                               engine::net::RpcTarget::All);
    });
    ASSERT_TRUE(c.RunUntil([&] { return Seen(*blue).enemies.front()->Dead(); }));
    c.RunSeconds(1);
    EXPECT_TRUE(LobbyClients::Open<game::FightReviveWnd>(*red));
    EXPECT_FALSE(LobbyClients::Open<game::FightReviveWnd>(*blue));

    // The host's end call reaches each client twice; red's team won.
    const game::ETeam winner = LocalTeam(*red);
    for (int call = 0; call < 2; ++call) {
        for (engine::World* world : {red, blue})
            LobbyClients::In(*world, [&] {
                game::LevelHooks::EndMatch()(LocalTeam(*world) == winner);
                return 0;
            });
        c.RunSeconds(1);
    }
    auto result = [](engine::World& world) {
        return LobbyClients::In(world, [] { return game::Window<game::FightTeamBountyWnd>::Instance(); });
    };
    ASSERT_TRUE(result(*red) && result(*blue));
    EXPECT_TRUE(result(*red)->IsWin());
    EXPECT_FALSE(result(*blue)->IsWin());
}

}  // namespace
