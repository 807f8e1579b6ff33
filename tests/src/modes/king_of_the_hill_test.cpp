// [modes] The carry mode's capture point in a room: the master decides the holder from the players
// at the point and scores it, every client shows the same state, and a new master goes on from it.
#include <gtest/gtest.h>

#include "tests/src/ui/battle/BattleRoom.h"

#include "engine/physics/BoxCollider.h"
#include "src/modes/KingOfTheHill.h"
#include "src/modes/OnlineTeamCarryLevel.h"

namespace {

using namespace tumbleroo::test;
using game::EOccupationTeam;
using game::ETeam;

TEST(ModesKingOfTheHill, TheHolderAndTheScoreAgreeOnEveryClientAfterTheMasterLeaves) {
    BattleRoom room(3);
    for (std::size_t i = 0; i < room.Size(); ++i)
        room.In(i, [] {
            auto& ground = engine::GameObject::Create("Ground");
            ground.transform().position({0, -0.5f, 0});
            ground.AddComponent<engine::BoxCollider>().size({40, 1, 40});
            auto& point = engine::GameObject::Create("KingOfTheHill");
            point.AddComponent<engine::NetworkView>().viewID(600);
            point.AddComponent<game::KingOfTheHill>();
        });
    ASSERT_TRUE(room.Join({ETeam::Blue, ETeam::Red, ETeam::Blue}));
    game::LevelSetup row;
    row.ID = 5007;
    row.Type = 7;
    room.Start<game::OnlineTeamCarryLevel>(row);
    ASSERT_FALSE(HasFatalFailure());
    auto state = [&](std::size_t i) {
        return room.In(i, [] { return game::KingOfTheHill::Instance()->State(); });
    };

    // A red hero stands on the point alone.
    room.In(1, [&] {
        room.cluster.Net(1).Instantiate("Hero_1001", {0, 0, 0}, engine::Quaternion::Identity());
    });
    ASSERT_TRUE(room.RunUntil([&] { return state(0).OccupationTeamType == EOccupationTeam::Red; }, 5));
    EXPECT_EQ(state(0).RedSlider, 10);
    room.RunSeconds(4.1);
    const game::CapturePointState held = state(0);
    EXPECT_GE(held.RedProgress, 3);
    EXPECT_EQ(held.BlueProgress, 0);
    for (std::size_t i : {1u, 2u}) EXPECT_EQ(state(i).OccupationTeamType, EOccupationTeam::Red) << i;
    // A member that is not the master cannot hand out the point or its score.
    room.In(2, [] {
        game::KingOfTheHill::Instance()->GetComponent<engine::NetworkView>()->RPC(
            "RPCProgress", engine::net::RpcTarget::AllViaServer, {std::uint8_t{2}, 0, 100, 0, 10});
    });
    room.RunSeconds(0.1);
    for (std::size_t i = 0; i < room.Size(); ++i) EXPECT_NE(state(i).BlueProgress, 100) << i;

    ASSERT_TRUE(room.Client(0).LeaveRoom());
    ASSERT_TRUE(
        room.RunUntil([&] { return room.Client(1).IsMasterClient() || room.Client(2).IsMasterClient(); }, 5));
    room.RunSeconds(3.5);
    // The state is sent once a second: sample right after a send has reached both.
    ASSERT_TRUE(room.RunUntil([&] { return state(1) == state(2); }, 2));
    EXPECT_EQ(state(1).OccupationTeamType, EOccupationTeam::Red);
    EXPECT_GT(state(1).RedProgress, held.RedProgress + 1);
}

}  // namespace
