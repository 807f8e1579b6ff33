// [ui][battle] Two and four clients of a room play until the clock ends or the score is reached in
// each team mode and in free-for-all: only the master decides, once, and every client wins or loses
// once with the same winner; end calls from anyone else are ignored.
#include <gtest/gtest.h>

#include "tests/src/ui/battle/BattleRoom.h"

#include "engine/ui/PlayerActions.h"
#include "engine/ui/Text.h"
#include "server/realtime/GameServerHandler.h"
#include "server/realtime/RealtimeServer.h"
#include "server/realtime/RoomView.h"
#include "src/modes/KingOfTheHill.h"
#include "src/modes/OnlineTeamBountyLevel.h"
#include "src/modes/OnlineTeamCarryLevel.h"
#include "src/modes/OnlineTeamCrystalLevel.h"
#include "src/modes/OnlineTurbulenceLevel.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/FightTipModeWnd.h"

namespace {

using namespace tumbleroo::test;
using game::ETeam;

// The level as the end of the match reaches it.
template <class Base>
class Counted : public Base {
public:
    // Counts the call and then runs the level's own ending, so the match still finishes as it does
    // in play.
    void OnWin() override {
        ++Wins;
        Base::OnWin();
    }
    void OnLose() override {
        ++Losses;
        Base::OnLose();
    }
    // Each client has its own level object, so these are counts for one client and a second
    // outcome on the same client shows up as 2.
    int Wins = 0, Losses = 0;
};

// Every "RPCClose" the service relayed from the room's master client.
class CallBook : public tumbleroo::server::realtime::GameServerHandler {
public:
    // Has to be overridden but is of no interest here: the end of a match travels as a room call.
    void OnOperation(tumbleroo::server::realtime::RealtimeServer&,
                     const tumbleroo::server::realtime::OperationContext&, uint8_t,
                     const engine::net::ParamTable&) override {}
    // Keeps a close only if it is aimed at the HUD's view and sent by whoever is master at that
    // moment. A forged close from another member therefore never enters the list, and the list's
    // length tells how often the master decided.
    void OnRoomCall(const tumbleroo::server::realtime::RoomView& room, int32_t actor, int32_t viewId,
                    const std::string& method, const std::vector<engine::net::Value>&) override {
        if (method == "RPCClose" && viewId == game::FightMainWnd::kViewId && actor == room.Master())
            closes.push_back(actor);
    }
    std::vector<int32_t> closes;
};

// The type picks the mode and also makes the ID distinct, so type 5 gives 5005. The limit is in
// seconds of level time.
game::LevelSetup Row(int type, int limit) {
    game::LevelSetup row;
    row.ID = 5000 + type;
    row.Type = type;
    row.LimitTime = limit;
    return row;
}

// The name has to be the nick of client i, since that is what ties the score to a player of the
// room.
game::RankData Score(std::size_t i, std::int32_t bounty, std::int32_t crystals) {
    game::RankData rank;
    rank.Name = BattleRoom::Nick(i);
    rank.Bountyrs = bounty;
    rank.Crystals = crystals;
    return rank;
}

class MatchEnd : public ::testing::Test {
protected:
    // The handler is set before anyone joins, so no call of the match is missed. A failed ASSERT
    // leaves only this method and not the test, which is why each test checks HasFatalFailure()
    // right after calling it.
    template <class L>
    void Play(BattleRoom& room, const std::vector<ETeam>& teams, const game::LevelSetup& row) {
        room.cluster.Server().SetGameServerHandler(&book);
        ASSERT_TRUE(room.Join(teams));
        room.Start<Counted<L>, game::FightMainWnd, game::FightTipModeWnd>(row);
    }
    // Instance() has to be read inside In(), where it means client i's level and not another's.
    // The cast gives null for a level of a different type, so L must be the type that Play
    // started.
    template <class L>
    static Counted<L>& Level(BattleRoom& room, std::size_t i) {
        return *room.In(i, [] { return dynamic_cast<Counted<L>*>(game::BaseLevel::Instance()); });
    }
    // True once each client has had at least one outcome. Whether it was exactly one is left to
    // Outcomes.
    template <class L>
    bool Ended(BattleRoom& room) {
        for (std::size_t i = 0; i < room.Size(); ++i)
            if (Level<L>(room, i).Wins + Level<L>(room, i).Losses == 0) return false;
        return true;
    }
    // Each client's outcome once the match is over: "win" or "lose", exactly one of them.
    template <class L>
    std::vector<std::string> Outcomes(BattleRoom& room) {
        // The extra seconds give a repeated close or a late second outcome time to arrive and be
        // counted.
        room.RunSeconds(3);  // nothing more may arrive
        std::vector<std::string> out;
        for (std::size_t i = 0; i < room.Size(); ++i) {
            auto& level = Level<L>(room, i);
            // Anything but exactly one outcome is written out with both counts, so a failed
            // comparison shows what happened on which client.
            out.push_back(level.Wins == 1 && level.Losses == 0 ? "win"
                          : level.Losses == 1 && level.Wins == 0
                              ? "lose"
                              : "wins " + std::to_string(level.Wins) + " losses " +
                                    std::to_string(level.Losses));
            EXPECT_FALSE(room.In(i, [] { return game::Window<game::FightMainWnd>::Exist(); })) << i;
        }
        // Exactly one close, sent by client 0, which is the room's master in these tests.
        EXPECT_EQ(book.closes, std::vector<int32_t>{room.Client(0).LocalActor()});
        return out;
    }
    // A member other than the master tries to end the match; nothing ends anywhere.
    template <class L>
    void ForgedClose(BattleRoom& room, std::size_t from, ETeam team) {
        room.In(from, [&] {
            // The call goes out through the real HUD view with a valid team byte, so only the
            // sender can be the ground for refusing it. With the target All it also comes back to
            // the forging client, which must refuse it as well.
            auto* view = game::Window<game::FightMainWnd>::Instance()->GetComponent<engine::NetworkView>();
            view->RPC("RPCClose", engine::net::RpcTarget::All, {static_cast<std::uint8_t>(team)});
        });
        room.RunSeconds(0.5);
        EXPECT_FALSE(Ended<L>(room));
        // The log line proves that the call arrived and was turned down on each client. Without it
        // the test would also pass if the call had simply been lost.
        for (std::size_t i = 0; i < room.Size(); ++i)
            EXPECT_TRUE(room.In(i, [&] { return room.cluster.World(i).LogContains("RPCClose from actor"); }))
                << i;
    }
    // A member of the fixture, so it outlives the room that each test makes in its body and whose
    // server is given its address.
    CallBook book;
};

TEST_F(MatchEnd, FreeForAllEndsAtTimeUpAndEveryoneLoses) {
    using L = game::OnlineTurbulenceLevel;
    BattleRoom room(4);
    // The empty list leaves the players without teams, as free-for-all needs.
    Play<L>(room, {}, Row(4, 24));
    ASSERT_FALSE(HasFatalFailure());
    room.RunSeconds(12);
    ForgedClose<L>(room, 2, ETeam::None);
    const std::string clock = room.In(1, [&] {
        return engine::ui::FindByPath(room.cluster.World(1),
                                      "FightMainWnd/Root/ImageTurbulence/Time/TextTime")
            ->GetComponent<engine::Text>()
            ->text;
    });
    // About 12.5 s of the 24 have passed, so some 11 s are left. Only the leading "1" is compared,
    // because the exact second depends on when the level started.
    EXPECT_EQ(clock.substr(0, 6), "00 : 1") << clock;
    ASSERT_TRUE(room.RunUntil([&] { return Ended<L>(room); }, 15));
    EXPECT_EQ(Outcomes<L>(room), (std::vector<std::string>{"lose", "lose", "lose", "lose"}));
}

TEST_F(MatchEnd, BountyEndsAtTimeUpForTheSideThatPaidOutLess) {
    using L = game::OnlineTeamBountyLevel;
    BattleRoom room(2);
    Play<L>(room, {ETeam::Red, ETeam::Blue}, Row(5, 22));
    ASSERT_FALSE(HasFatalFailure());
    // Red has paid out 9 and Blue 4. The lower sum wins, so Blue's client is the one expected to
    // win.
    room.Publish(0, Score(0, 9, 0));
    room.Publish(1, Score(1, 4, 0));
    room.RunSeconds(5);
    ForgedClose<L>(room, 1, ETeam::Blue);
    ASSERT_TRUE(room.RunUntil([&] { return Ended<L>(room); }, 20));
    EXPECT_EQ(Outcomes<L>(room), (std::vector<std::string>{"lose", "win"}));
}

TEST_F(MatchEnd, CrystalEndsFourteenSecondsAfterATeamHoldsTen) {
    using L = game::OnlineTeamCrystalLevel;
    BattleRoom room(4);
    Play<L>(room, {ETeam::Red, ETeam::Blue, ETeam::Red, ETeam::Blue}, Row(6, 300));
    ASSERT_FALSE(HasFatalFailure());
    room.RunSeconds(2);
    // Blue's 3 are too few to matter, while Red reaches 10 through client 2 alone and so starts
    // the countdown.
    room.Publish(1, Score(1, 0, 3));
    room.Publish(2, Score(2, 0, 10));
    // The other clients show the master's countdown; one of them cannot set it.
    ASSERT_TRUE(room.RunUntil(
        [&] {
            // Waits on a client that is not the master for a value well below 15, which it can
            // only have received from the master.
            return room.In(3,
                           [] { return game::Window<game::FightMainWnd>::Instance()->CrystalTime() == 10; });
        },
        10));
    // If the others took this 1, their countdown would be all but over. The target is Others, so
    // client 3 does not send it to itself.
    room.In(3, [] {
        game::Window<game::FightMainWnd>::Instance()->GetComponent<engine::NetworkView>()->RPC(
            "RPCCrystalTime", engine::net::RpcTarget::Others, {1});
    });
    room.RunSeconds(0.5);
    // The countdown was at 10 half a second ago, so at most one more tick can have passed. An
    // accepted 1 would fall below 9.
    EXPECT_GE(room.In(1, [] { return game::Window<game::FightMainWnd>::Instance()->CrystalTime(); }), 9);
    ASSERT_TRUE(room.RunUntil([&] { return Ended<L>(room); }, 15));
    EXPECT_EQ(Outcomes<L>(room), (std::vector<std::string>{"win", "lose", "win", "lose"}));
}

TEST_F(MatchEnd, CarryEndsWhenATeamHoldsThePointForAHundredSeconds) {
    using L = game::OnlineTeamCarryLevel;
    BattleRoom room(2);
    // Each client needs its own copy of the point before the level starts, and the shared view ID
    // 600 is what links the copies across the network.
    for (std::size_t i = 0; i < room.Size(); ++i)
        room.In(i, [] {
            auto& point = engine::GameObject::Create("KingOfTheHill");
            point.AddComponent<engine::NetworkView>().viewID(600);
            point.AddComponent<game::KingOfTheHill>();
        });
    Play<L>(room, {ETeam::Red, ETeam::Blue}, Row(7, 300));
    ASSERT_FALSE(HasFatalFailure());
    // Only the master's copy is changed. From 95 Blue needs five more points, which fits well
    // within the 15 s allowed.
    room.In(0, [] {
        game::KingOfTheHill::Instance()->OccupationTeamType = game::EOccupationTeam::Blue;
        game::KingOfTheHill::Instance()->BlueProgress = 95;
    });
    ASSERT_TRUE(room.RunUntil([&] { return Ended<L>(room); }, 15));
    // Read on client 1, whose copy was never set by the test, so the 100 must have come from the
    // master.
    EXPECT_EQ(room.In(1, [] { return game::KingOfTheHill::Instance()->BlueProgress; }), 100);
    EXPECT_EQ(Outcomes<L>(room), (std::vector<std::string>{"lose", "win"}));
}

}  // namespace
