// [modes] A free-for-all match that a third player joins while it runs: every client sees every
// unit it does not own as an enemy, the late joiner too, and all three read the same level clock.
#include <gtest/gtest.h>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "src/modes/OnlineTurbulenceLevel.h"
#include "tests/src/modes/BattleRoom.h"

namespace {

using namespace tumbleroo::test;

constexpr int kFirstHero = 0;

TEST(FreeForAllLevel, ALateJoinerSeesEveryOtherUnitAsAnEnemy) {
    LobbyClients c({.freeForAllScene = "Battle_Turbulence_01"});
    std::vector<engine::World*> players;
    for (const char* name : {"ann", "bob", "lee"}) {
        players.push_back(c.NewPlayerInLobby(name));
        ASSERT_TRUE(players.back()) << name;
    }
    ASSERT_TRUE(c.StartFreeForAll(*players[0], kFirstHero));
    ASSERT_TRUE(c.StartFreeForAll(*players[1], kFirstHero));
    c.RunSeconds(10);
    ASSERT_TRUE(c.StartFreeForAll(*players[2], kFirstHero));
    ASSERT_TRUE(c.RunUntil([&] {
        for (engine::World* world : players)
            if (Seen(*world).all.size() != 3) return false;
        return true;
    }));
    c.RunSeconds(2);

    const std::string room = LobbyClients::Client(*players[0]).CurrentRoom()->name;
    const int clock = LevelTime(*players[0]);
    EXPECT_GE(clock, 10);
    for (engine::World* world : players) {
        EXPECT_EQ(LobbyClients::Client(*world).CurrentRoom()->name, room);
        EXPECT_TRUE(EveryLevelBuilt(*world));
        EXPECT_TRUE(
            LobbyClients::In(*world, [] { return game::OnlineTurbulenceLevel::Instance() != nullptr; }));
        SeenUnits seen = Seen(*world);
        ASSERT_TRUE(seen.local);
        EXPECT_EQ(seen.friends, std::vector<game::Unit*>{seen.local.get()});
        EXPECT_EQ(seen.enemies.size(), 2u);
        EXPECT_EQ(LevelTime(*world), clock) << "the clock counts from the room's start";
    }
}

}  // namespace
