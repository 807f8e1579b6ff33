// [net][session] A dropped connection and the ways back: the error box, reconnecting, request 3,
// the rejoin of the last room, the loading veil's guard, and the login of the remembered account.
#include <gtest/gtest.h>

#include "tests/src/net/session/SessionWorlds.h"

namespace {

using namespace tumbleroo::test;
using engine::net::Value;

// Cuts or gives up the connection of a simulated client and checks where the session takes the
// player: back to the room, to the lobby or to login. Most cases share two helpers, MeetInTeamRoom
// to put two clients in one room and DropAndConfirm to cut one off and press the error box. The
// outcome is then read from the recorded error boxes, tips, loaded scenes and requests. The level
// set for a client and its waiting window stand for what the player was doing at the time.
constexpr const char* kConnectionError = "连接错误！点击确定重新连接！";
// The veil guard's tests expect this text, while a drop or a refused reconnection shows the one
// above, so the box tells which path was taken.
constexpr const char* kNetworkError = "网络异常！点击确定重新连接！";
constexpr const char* kReconnected = "重连<color=#FF0000>成功</color>";
// This text begins with the whole of kReconnected, so the tests compare complete strings and not
// prefixes.
constexpr const char* kRoomEnded = "重连<color=#FF0000>成功</color>！房间已经<color=#FF0000>结束</color>";

// Worlds 0 and 1 wait in one team room; world 0 is its master.
void MeetInTeamRoom(SessionWorlds& w) {
    ASSERT_TRUE(w.EnterAll());
    // The clients join one after the other, so world 0 makes the room and world 1 finds it. The
    // open match window marks a player who is still waiting for the match.
    for (std::size_t i : {0u, 1u}) {
        w.In(i, [&] {
            w.Session(i).JointRandomOnlineTeam([&w, i] { w.Ui(i).OpenMatchWnd(); });
            return 0;
        });
        ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(i) && w.Ui(i).MatchWnd(); }));
    }
    ASSERT_EQ(w.Room(1).name, w.Room(0).name);
}

void DropAndConfirm(SessionWorlds& w, std::size_t i) {
    w.Drop(i);
    // This wait is for the first error box of the world, so the helper must be called before any
    // other box has been shown there; otherwise it would go on before the drop is noticed.
    ASSERT_TRUE(w.RunUntil([&] { return !w.Ui(i).errors.empty(); }));
    EXPECT_EQ(w.Ui(i).errors.back(), kConnectionError);
    EXPECT_FALSE(w.Ui(i).Veil());
    EXPECT_TRUE(w.Logged(i, "与服务器失去连接"));
    w.In(i, [&] {
        w.Ui(i).ConfirmLast();
        return 0;
    });
    EXPECT_TRUE(w.Ui(i).Veil());
}

TEST(Reconnection, InARunningMatchTheLastRoomIsRejoinedAndItsLevelLoaded) {
    SessionWorlds w({.worlds = 2});
    MeetInTeamRoom(w);
    const std::string room = w.Room(0).name;
    // The master starts the match, and both load the level.
    w.Client(0).SetRoomProperties({{"C2", Value(std::int32_t{1})}});
    ASSERT_TRUE(w.RunUntil([&] { return w.RoomInt(1, "C2") == 1; }));
    // World 1 now looks like a player in the match: it is at the team level and its waiting window
    // is closed. That is why the rejoin below loads the level, where a waiting player gets a tip.
    w.Ui(1).SetLevel(kTeam);
    w.Ui(1).CloseMatchWnd();
    // A reply handler of the lost connection must not take a reply of the next one.
    w.In(1, [&] {
        w.Session(1).Request(
            game::EOpCode::RequestPlayerDataCmd, game::RequestPlayerDataCmd{},
            [](const std::string&, const game::Response&) { FAIL() << "stale handler ran"; });
        return 0;
    });
    DropAndConfirm(w, 1);
    EXPECT_EQ(w.Session(1).PendingHandlers(game::EOpCode::RequestPlayerDataCmd), 0u);
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(1) && !w.Ui(1).scenes.empty(); }));
    EXPECT_EQ(w.server.Count(kReconnect), 1u);
    EXPECT_EQ(w.Room(1).name, room);
    EXPECT_EQ(w.Ui(1).scenes.back(), kTeam);
    EXPECT_FALSE(w.Ui(1).Veil());
    ASSERT_TRUE(w.RunUntil(
        [&] { return w.Room(0).PlayerCount() == 2 && w.Room(0).properties.count("p1-namePlayerData"); }));
}

TEST(Reconnection, WaitingRoomIsRejoinedWithATipAndNoSceneChange) {
    SessionWorlds w({.worlds = 2});
    MeetInTeamRoom(w);
    // "C2" is still 0 and the match window is still open, so after the rejoin nothing needs
    // loading.
    DropAndConfirm(w, 1);
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(1) && !w.Ui(1).tips.empty(); }));
    EXPECT_EQ(w.Ui(1).tips.back(), kReconnected);
    EXPECT_TRUE(w.Ui(1).scenes.empty());
    EXPECT_EQ(w.Room(1).name, w.Room(0).name);
}

TEST(Reconnection, InTheLobbyOnlyATip) {
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    DropAndConfirm(w, 0);
    ASSERT_TRUE(w.RunUntil([&] { return !w.Ui(0).tips.empty(); }));
    EXPECT_EQ(w.Ui(0).tips.back(), kReconnected);
    EXPECT_FALSE(w.InRoom(0));
    EXPECT_TRUE(w.Client(0).InLobby());
    EXPECT_EQ(w.server.Count(kReconnect), 1u);
}

TEST(Reconnection, AtLoginNothingIsSent) {
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0, 2000));
    // The login window's first request tells the game server who this connection is.
    w.In(0, [&] {
        w.Session(0).Request(game::EOpCode::RequestPlayerDataCmd, game::RequestPlayerDataCmd{}, nullptr);
        return 0;
    });
    DropAndConfirm(w, 0);
    ASSERT_TRUE(w.RunUntil([&] { return w.Client(0).InLobby(); }));
    // The extra frames give a late request 3 time to reach the server before the count is checked.
    w.RunFrames(20);
    EXPECT_EQ(w.server.Count(kReconnect), 0u);
    EXPECT_FALSE(w.Ui(0).Veil());
}

TEST(Reconnection, ConfirmedAfterReconnectingAloneGoesOnAtOnce) {
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    w.Drop(0);
    ASSERT_TRUE(w.RunUntil([&] { return !w.Ui(0).errors.empty(); }));
    w.In(0, [&] {
        w.Session(0).Connect();
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.Client(0).InLobby(); }));
    // The count of connection lines is taken while the client is back in the lobby with the old
    // box still open. If confirming connected again, the log would gain a line and the comparison
    // at the end would fail.
    const auto connects = CountLines(w.cluster.World(0).CapturedLog(), "连接主服务器");
    w.In(0, [&] {
        w.Ui(0).ConfirmLast();
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.server.Count(kReconnect) == 1 && !w.Ui(0).tips.empty(); }));
    w.RunFrames(20);
    EXPECT_EQ(CountLines(w.cluster.World(0).CapturedLog(), "连接主服务器"), connects);
}

TEST(Reconnection, RoomGoneShowsTheEndAndConfirmLoadsTheLobby) {
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    w.In(0, [&] {
        w.Session(0).JointRandomOnlineTeam([&w] { w.Ui(0).OpenMatchWnd(); });
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(0) && w.Ui(0).MatchWnd(); }));
    DropAndConfirm(w, 0);
    // World 0 was the only member, so its room does not outlast the drop. The first box is the one
    // DropAndConfirm pressed; the second reports the ended room.
    ASSERT_TRUE(w.RunUntil([&] { return w.Ui(0).errors.size() == 2; }));
    EXPECT_EQ(w.Ui(0).errors.back(), kRoomEnded);
    w.In(0, [&] {
        w.Ui(0).ConfirmLast();
        return 0;
    });
    w.RunFrames(1);
    EXPECT_EQ(w.Ui(0).scenes, std::vector<int>{3000});
}

TEST(Reconnection, RefusedReconnectionSendsThePlayerToLogin) {
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    w.server.reconnectError = "账号已在别处登录";
    DropAndConfirm(w, 0);
    ASSERT_TRUE(w.RunUntil([&] { return !w.Ui(0).scenes.empty(); }));
    EXPECT_EQ(w.Ui(0).scenes.back(), 2000);
    // The box waits for the login level, which shows it once it has started.
    EXPECT_TRUE(w.In(0, [] { return static_cast<bool>(game::LoginLevel::StartHandler()); }));
    // The drop has already shown a box with the same text, so the test waits for the count to
    // grow. Looking at the last text alone would pass before the login level had started.
    const std::size_t shown = w.Ui(0).errors.size();
    ASSERT_TRUE(w.RunUntil([&] { return w.Ui(0).errors.size() > shown; }, 250));
    EXPECT_TRUE(w.In(0, [] { return game::LoginLevel::Instance() != nullptr; }));
    EXPECT_EQ(w.Ui(0).errors.back(), kConnectionError);
}

// The loading veil's guard gives the session up in three ways.
struct GiveUpCase {
    const char* name;
    int level;
    bool inRoom;
    bool loginFirst;  // the error box waits for the login level
};

class VeilGuard : public ::testing::TestWithParam<GiveUpCase> {};

TEST_P(VeilGuard, GivesUpTheSession) {
    const GiveUpCase& c = GetParam();
    SessionWorlds w({.worlds = 1});
    // A client enters by way of login or the lobby only. For the battle row it enters the lobby
    // and joins a room, and SetLevel then moves it to the level that Disconnect is to see.
    ASSERT_TRUE(w.Enter(0, c.level == 2000 ? 2000 : 3000));
    if (c.inRoom) {
        w.In(0, [&] {
            w.Session(0).JointRandomOnlineTeam([] {});
            return 0;
        });
        ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(0); }));
    }
    w.Ui(0).SetLevel(c.level);
    w.In(0, [&] {
        w.Session(0).Disconnect();
        return 0;
    });
    // From a room, the session first leaves and returns to the lobby; no scene may be loaded
    // before that.
    if (c.inRoom) {
        EXPECT_TRUE(w.Ui(0).scenes.empty());
        ASSERT_TRUE(w.RunUntil([&] { return w.Client(0).InLobby(); }));
        w.RunFrames(2);
        EXPECT_FALSE(w.InRoom(0));
    }
    if (c.loginFirst) {
        w.RunFrames(1);
        ASSERT_EQ(w.Ui(0).scenes, std::vector<int>{2000});
        EXPECT_TRUE(w.Ui(0).errors.empty());
        EXPECT_TRUE(w.In(0, [] { return static_cast<bool>(game::LoginLevel::StartHandler()); }));
    }
    ASSERT_TRUE(w.RunUntil([&] { return !w.Ui(0).errors.empty(); }, 250));
    EXPECT_EQ(w.Ui(0).errors.back(), kNetworkError);
    // Confirming connects, which does nothing while the connection stands.
    const int starts = w.Ui(0).veilStarts;
    w.In(0, [&] {
        w.Ui(0).ConfirmLast();
        return 0;
    });
    // Giving up does not close the connection, so an unchanged count shows that confirming raised
    // no new veil.
    EXPECT_EQ(w.Ui(0).veilStarts, starts);
}

INSTANTIATE_TEST_SUITE_P(Branches, VeilGuard,
                         ::testing::Values(GiveUpCase{"InBattle", kTeam, true, true},
                                           GiveUpCase{"AtLogin", 2000, false, false},
                                           GiveUpCase{"InLobby", 3000, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The login of the remembered account returns to a running match, else goes to the lobby.
TEST(ReconnectionRoom, RejoinsARunningMatchBehindAPausedQueue) {
    SessionWorlds w({.worlds = 2});
    MeetInTeamRoom(w);
    const std::string room = w.Room(1).name;
    w.Client(0).SetRoomProperties({{"C2", Value(std::int32_t{1})}});
    ASSERT_TRUE(w.RunUntil([&] { return w.RoomInt(1, "C2") == 1; }));
    // World 1 restarts: it logs in again and finds its room in the lobby's list.
    w.Client(1).LeaveRoom();
    w.Ui(1).SetLevel(2000);
    // The list must hold the room together with its "C2", since that value tells a running match
    // from a waiting one. Without this wait the room could seem to be gone.
    ASSERT_TRUE(w.RunUntil([&] {
        for (const auto& info : w.Client(1).RoomList())
            if (info.name == room && info.properties.count("C2")) return true;
        return false;
    }));
    EXPECT_EQ(w.Settings(1).GetString("LastRoomName"), room);
    w.In(1, [&] {
        w.Session(1).ReconnectionRoom();
        return 0;
    });
    // The rejoin stops at the reconnection window: the client is in the room, its incoming
    // messages are held back and no level has been loaded yet.
    ASSERT_TRUE(w.RunUntil([&] { return w.Ui(1).reconnectionWnds == 1; }));
    EXPECT_TRUE(w.InRoom(1));
    EXPECT_TRUE(w.Client(1).IncomingPaused());
    EXPECT_TRUE(w.Ui(1).scenes.empty());
    EXPECT_FALSE(w.Ui(1).Veil());
}

struct LobbyCase {
    const char* name;
    std::string lastRoom;
};

class ReconnectionRoomToLobby : public ::testing::TestWithParam<LobbyCase> {};

TEST_P(ReconnectionRoomToLobby, LoadsTheLobby) {
    SessionWorlds w({.worlds = 2});
    MeetInTeamRoom(w);  // a waiting room ("C2" 0) named in the lobby
    const std::string waiting = w.Room(0).name;
    w.Client(1).LeaveRoom();
    // An empty list would make each remembered room look gone, so the waiting room has to be
    // listed before the cases can differ.
    ASSERT_TRUE(w.RunUntil([&] { return !w.Client(1).RoomList().empty(); }));
    // The waiting room's name is known only at run time, so its row holds the marker "<waiting>",
    // which is replaced here.
    w.Settings(1).SetString("LastRoomName",
                            GetParam().lastRoom == "<waiting>" ? waiting : GetParam().lastRoom);
    w.In(1, [&] {
        w.Session(1).ReconnectionRoom();
        return 0;
    });
    w.RunFrames(10);
    EXPECT_EQ(w.Ui(1).scenes, std::vector<int>{3000});
    EXPECT_FALSE(w.InRoom(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReconnectionRoomToLobby,
                         ::testing::Values(LobbyCase{"NoneRemembered", ""}, LobbyCase{"Gone", "gone-room"},
                                           LobbyCase{"NotRunning", "<waiting>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LastRoomName, KeptInTheStoredSettingAfterLeaving) {
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    w.In(0, [&] {
        w.Session(0).JointGuide();
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(0); }));
    const std::string room = w.Room(0).name;
    w.Client(0).LeaveRoom();
    ASSERT_TRUE(w.RunUntil([&] { return w.Client(0).InLobby(); }));
    EXPECT_EQ(w.Settings(0).GetString("LastRoomName"), room);
    // The getter and the stored setting must agree after leaving, because the later rejoin depends
    // on this name.
    EXPECT_EQ(w.In(0, [&] { return w.Session(0).LastRoomName(); }), room);
    w.In(0, [&] {
        w.Session(0).LastRoomName("");
        return 0;
    });
    EXPECT_EQ(w.Settings(0).GetString("LastRoomName"), "");
}

}  // namespace
