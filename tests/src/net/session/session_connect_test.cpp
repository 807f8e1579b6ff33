// [net][session] Connecting, the lobby "LobbyIO", request 13 and the one-shot callbacks.
#include <gtest/gtest.h>

#include "src/records/MatchRequests.h"
#include "tests/src/net/session/SessionWorlds.h"

namespace {

using namespace tumbleroo::test;

// Checks what a client does between connecting and standing in the lobby, and how its callbacks
// are used up. OnJoinLobby and OnJoinChannel are set by the caller before the step that triggers
// them, run once and are then cleared. Joining the lobby from the lobby scene also reports the
// user to the game server, after the callback; from the login scene no report is sent.
TEST(SessionConnect, LoginSceneRunsOnJoinLobbyButReportsNothing) {
    SessionWorlds w({.worlds = 1});
    w.Ui(0).SetLevel(2000);
    int ran = 0;
    w.In(0, [&] {
        w.Session(0).OnJoinLobby = [&] { ++ran; };
        w.Session(0).Connect();
        w.Session(0).Connect();  // a second tap while connecting: the first connection goes on
        return 0;
    });
    EXPECT_TRUE(w.Ui(0).Veil());
    EXPECT_FALSE(w.Logged(0, "Connect not possible"));
    ASSERT_TRUE(w.RunUntil([&] { return w.Client(0).InLobby(); }));
    w.RunFrames(10);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w.server.Count(kJoinGame), 0u);
    EXPECT_FALSE(w.Ui(0).Veil());
    for (const char* line : {"连接服务器", "连接主服务器", "加入大堂"})
        EXPECT_TRUE(w.Logged(0, line)) << line;
    EXPECT_EQ(w.cluster.Net(0).SendRate(), 20);
    EXPECT_EQ(w.cluster.Net(0).SerializationRate(), 10);

    // Connected already: no veil, no second connection.
    const int starts = w.Ui(0).veilStarts;
    w.In(0, [&] {
        w.Session(0).Connect();
        return 0;
    });
    EXPECT_EQ(w.Ui(0).veilStarts, starts);
    EXPECT_EQ(w.Client(0).State(), engine::net::ClientState::JoinedLobby);
}

TEST(SessionConnect, LobbySceneReportsTheUserAfterTheCallback) {
    SessionWorlds w({.worlds = 1});
    // The start value 99 cannot be mistaken for a count, so reading 0 later proves both that the
    // callback ran and that no report had been sent by then.
    std::size_t sentBeforeCallback = 99;
    w.In(0, [&] {
        w.Session(0).OnJoinLobby = [&] { sentBeforeCallback = w.server.Count(kJoinGame); };
        return 0;
    });
    ASSERT_TRUE(w.Enter(0));
    ASSERT_TRUE(w.RunUntil([&] { return w.server.Count(kJoinGame) == 1; }));
    EXPECT_EQ(sentBeforeCallback, 0u);
    ReceivedOperation op{kJoinGame, w.server.received.back().params};
    auto request = op.Record<game::RequestJointGameCmd>();
    ASSERT_TRUE(request);
    EXPECT_FALSE(w.Client(0).UserId().empty());
    EXPECT_EQ(request->UserID, w.In(0, [&] { return w.Session(0).UserID(); }));
    // The callback was cleared after it ran: a later lobby join does not run it again.
    EXPECT_FALSE(w.Session(0).OnJoinLobby);
}

TEST(SessionConnect, JoinFailureReachesTheCallbackOnceWithTheServiceText) {
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    std::vector<std::string> results;
    w.In(0, [&] {
        w.Session(0).OnJoinChannel = [&](bool ok, const std::string& message) {
            results.push_back((ok ? "ok " : "fail ") + message);
        };
        // The join goes straight to the client, so the callback set above is the only one that can
        // receive the failure.
        w.Client(0).JoinRoom("no-such-room");
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return !results.empty(); }));
    // Five more frames give a second call time to show up before the results are counted.
    w.RunFrames(5);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].rfind("fail ErrorCode:32758 Message:", 0), 0u) << results[0];
    EXPECT_TRUE(w.Logged(0, "加入房间失败: ErrorCode:32758"));
}

}  // namespace
