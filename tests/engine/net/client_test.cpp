// The client library core on its own: states, refusals, latency.
#include <gtest/gtest.h>

#include "tests/support/net/NetCluster.h"

using namespace engine::net;
using tumbleroo::test::ClusterOptions;
using tumbleroo::test::NetCluster;

// Records only the state being entered, so the expected list reads as the path taken. Leaving the
// room leads back to ConnectedToMaster, not to JoinedLobby, although a lobby had been joined
// before.
TEST(NetClient, StatesThroughALifetime) {
    NetCluster c(1);
    std::vector<std::string> states;
    struct L : tumbleroo::test::RecordingListener {
        std::vector<std::string>* out;
        void OnStateChanged(ClientState, ClientState to) override { out->push_back(ClientStateName(to)); }
    } l;
    l.out = &states;
    c.Client(0).SetListener(&l);
    ASSERT_TRUE(c.Connect(0));
    ASSERT_TRUE(c.JoinLobby(0));
    ASSERT_TRUE(c.CreateRoom(0, "r"));
    ASSERT_TRUE(c.LeaveRoom(0));
    c.Client(0).Disconnect();
    // Disconnect passes through Disconnecting first; these frames let the client reach
    // Disconnected.
    c.RunFrames(2);
    EXPECT_EQ(states, (std::vector<std::string>{"Connecting", "ConnectedToMaster", "JoiningLobby",
                                                "JoinedLobby", "Joining", "Joined", "Leaving",
                                                "ConnectedToMaster", "Disconnecting", "Disconnected"}));
    // Asked for, so not a lost connection.
    EXPECT_EQ(l.events.back(), "Disconnected DisconnectByClient");
    EXPECT_FALSE(l.Has("ConnectionLost DisconnectByClient"));
}

TEST(NetClient, RefusesWhatTheStateDoesNotAllow) {
    NetCluster c(1);
    RealtimeClient& cl = c.Client(0);
    // Nothing is connected yet, so each request is turned down by its return value alone.
    EXPECT_FALSE(cl.JoinLobby("x"));
    EXPECT_FALSE(cl.CreateRoom("r", {}));
    EXPECT_FALSE(cl.Rpc(1, "m", RpcTarget::All, {}));
    EXPECT_FALSE(cl.OpCustom(1, {}));
    ASSERT_TRUE(c.Connect(0));
    EXPECT_FALSE(cl.Connect("memory", 5055, "a", "b"));  // already connected
    EXPECT_FALSE(cl.SetRoomProperties({}));
    // Instantiate answers with a view id, so a refusal is 0 rather than false; the client is
    // connected but in no room.
    EXPECT_EQ(cl.Instantiate("Hero", {}, {}, false), 0);
    // 254 is among the reserved operation codes, while 218 is let through.
    EXPECT_FALSE(cl.OpCustom(254, {}));
    EXPECT_TRUE(cl.OpCustom(218, {}));  // 218 and 221 go to the game server
    EXPECT_TRUE(cl.IsMine(5));          // outside a room everything is local
}

TEST(NetClient, ReconnectAfterDisconnect) {
    NetCluster c(1);
    ASSERT_TRUE(c.Connect(0));
    // The state is checked with no frame run in between, unlike after Disconnect.
    c.Client(0).DisconnectImmediately();
    EXPECT_EQ(c.Client(0).State(), ClientState::Disconnected);
    // Drops the first connection's events, so the list below holds the second connection's alone.
    c.Events(0).Clear();
    ASSERT_TRUE(c.Connect(0));
    EXPECT_EQ(c.Events(0).events, (std::vector<std::string>{"Connected", "ConnectedToMaster"}));
    ASSERT_TRUE(c.CreateRoom(0, "again"));
}

TEST(NetClient, WorksUnderLatency) {
    ClusterOptions o;
    o.latencyFrames = 3;
    NetCluster c(2, o);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r"));
    c.Views(1).sceneViews = {9};
    c.Client(0).Rpc(9, "Late", RpcTarget::Others, {});
    // Five frames are one short of the six the call needs; the three after them bring the total to
    // eight.
    c.RunFrames(5);
    EXPECT_EQ(c.Views(1).Count("rpc 9 Late from 1 []"), 0u);  // one way is 3 frames to the server plus 3 back
    c.RunFrames(3);
    EXPECT_EQ(c.Views(1).Count("rpc 9 Late from 1 []"), 1u);
    // Six frames at 20 ms are 120 ms, and one frame is allowed for rounding, so at least 100.
    EXPECT_GE(c.Client(0).Ping(), 6 * 20 - 20);
}

TEST(NetClient, ServerGoingAwayIsAConnectionLoss) {
    NetCluster c(1);
    ASSERT_TRUE(c.Connect(0));
    c.Server().Kick(1, DisconnectCause::DisconnectByServer);
    // A kick is reported twice, as ConnectionLost and as Disconnected, whereas a disconnect the
    // client asked for gives only the second.
    c.RunFrames(3);
    EXPECT_EQ(c.Client(0).State(), ClientState::Disconnected);
    EXPECT_TRUE(c.Events(0).Has("ConnectionLost DisconnectByServer"));
    EXPECT_TRUE(c.Events(0).Has("Disconnected DisconnectByServer"));
}
