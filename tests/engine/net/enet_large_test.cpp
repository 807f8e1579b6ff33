// Replies larger than what ENet takes in one packet from a client (a full room's snapshot, a long
// room list) still reach the client over real sockets on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/EnetTransport.h"
#include "server/realtime/RealtimeServer.h"
#include "tests/support/net/HostilePeer.h"
#include "tests/support/net/NetCluster.h"
#include "tests/support/net/WallClock.h"

using namespace engine::net;
using tumbleroo::test::WallMs;

namespace {

// A server, any number of raw peers and at most one real client, all run from one thread by Step.
// The order of the members matters: transport is built first because port and srv read it, and the
// client and the peers are destroyed before the server and its transport.
struct Loopback {
    std::unique_ptr<ServerTransport> transport = ListenEnet("127.0.0.1", 0);
    uint16_t port = transport ? EnetBoundPort(*transport) : 0;
    std::vector<std::string> log;
    tumbleroo::server::realtime::RealtimeServer srv{*transport, Settings(), WallMs,
                                         [this](LogLevel, std::string_view t) { log.emplace_back(t); }};
    tumbleroo::test::RecordingListener listener;
    std::unique_ptr<RealtimeClient> client;
    std::vector<std::unique_ptr<tumbleroo::test::HostilePeer>> raws;

    static tumbleroo::server::realtime::RealtimeSettings Settings() {
        tumbleroo::server::realtime::RealtimeSettings s;
        s.seed = 11;
        // Far above what these tests send, so a burst of large writes does not run into the
        // message limit.
        s.limits.maxMessagesPerSecond = 100000;
        return s;
    }
    // One turn for everybody: the server, then the raw peers, then the client once StartClient has
    // made it. The short sleep gives the sockets time between turns.
    void Step() {
        srv.Service();
        for (auto& r : raws) r->Pump();
        if (client) {
            client->Service();
            client->SendOutgoing();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Gives up after ten seconds of wall time. The condition is tested once more at the end,
    // because the last Step may have met it just as the time ran out.
    bool RunUntil(const std::function<bool()>& pred) {
        for (uint64_t end = WallMs() + 10000; WallMs() < end;) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    // A raw peer over ENet, kept and read on every step (ENet needs its acknowledgements).
    tumbleroo::test::HostilePeer& Raw(const std::string& name) {
        // The peer is handed Step as its way to wait, so while it waits for a reply the server and
        // the other peers keep moving. The reference returned stays good as more peers are added,
        // since the vector holds pointers.
        raws.push_back(std::make_unique<tumbleroo::test::HostilePeer>(
            ConnectEnet("127.0.0.1", port), [this] { Step(); }, name, name));
        return *raws.back();
    }
    // Returns once the client has reached the master, so a test can join a room or a lobby
    // straight away.
    void StartClient() {
        ClientConfig cfg;
        cfg.transport = EnetFactory();
        cfg.clockMs = WallMs;
        client = std::make_unique<RealtimeClient>(cfg);
        client->SetListener(&listener);
        client->SetNickname("late");
        ASSERT_TRUE(client->Connect("127.0.0.1", port, "tumbleroo", "1.0"));
        ASSERT_TRUE(RunUntil([&] { return client->State() == ClientState::ConnectedToMaster; }));
    }
};
}  // namespace

TEST(NetEnetLarge, LateJoinerGetsAFullRoomOfProperties) {
    Loopback net;
    ASSERT_NE(net.port, 0);
    auto* host = &net.Raw("host");
    ASSERT_TRUE(host->CreateRoom("big"));
    // 30 keys of 3.5 KB: a snapshot of about 105 KB.
    for (int i = 0; i < 30; ++i) {
        WireWriter w = host->Begin(Msg::SetRoomProperties);
        // Each blob is filled with its own index, so a mixed-up value would show: blob29 has to be
        // 3500 bytes of 29.
        w.Props({{"blob" + std::to_string(i), Value(Bytes(3500, static_cast<uint8_t>(i)))}});
        host->Send(w);
    }
    // Waits until all 30 changes have come back. The server then holds every key before the late
    // client joins, so the client has to get them from the snapshot and not as later changes.
    ASSERT_TRUE(host->RunUntil([&] { return host->Count(Msg::RoomPropertiesChanged) == 30; }));
    net.StartClient();
    ASSERT_TRUE(net.client->JoinRoom("big"));
    ASSERT_TRUE(net.RunUntil([&] { return net.client->InRoom(); }));
    EXPECT_EQ(net.client->CurrentRoom()->properties.size(), 30u);
    EXPECT_EQ(net.client->CurrentRoom()->properties.at("blob29"), Value(Bytes(3500, 29)));
    EXPECT_EQ(net.srv.Stats().sendFailures, 0u);
}

TEST(NetEnetLarge, LongRoomListArrives) {
    Loopback net;
    ASSERT_NE(net.port, 0);
    // 20 rooms, each listed with 3.5 KB of lobby-visible properties: a list of about 70 KB.
    for (int i = 0; i < 20; ++i) {
        tumbleroo::test::HostilePeer& host = net.Raw("host" + std::to_string(i));
        RoomOptions o;
        o.customProperties = {{"C0", Value(int32_t{1})}, {"C3", Value(std::string(3500, 'a'))}};
        // Both keys are named here so that they travel with the room list; C3 carries the bulk.
        o.lobbyProperties = {"C0", "C3"};
        o.lobbyName = "LobbyIO";
        ASSERT_TRUE(host.CreateRoom("room" + std::to_string(i), o));
    }
    // Started after all the rooms exist, so the long list is there from the moment the client
    // enters the lobby.
    net.StartClient();
    ASSERT_TRUE(net.client->JoinLobby("LobbyIO"));
    ASSERT_TRUE(net.RunUntil([&] { return net.listener.roomList.size() == 20; }));
    // Every room has the same C3, so whichever entry comes last will do.
    EXPECT_EQ(net.listener.roomList.back().properties.at("C3"), Value(std::string(3500, 'a')));
    EXPECT_EQ(net.srv.Stats().sendFailures, 0u);
}
