// One smoke test over real ENet sockets on loopback: two clients, one room, a property and a call.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/EnetTransport.h"
#include "server/realtime/RealtimeServer.h"
#include "tests/support/net/NetCluster.h"
#include "tests/support/net/WallClock.h"

using namespace engine::net;
using tumbleroo::test::WallMs;

TEST(NetEnet, TwoClientsOnLoopback) {
    auto transport = ListenEnet("127.0.0.1", 0);  // the system picks a free port
    ASSERT_TRUE(transport);
    uint16_t port = EnetBoundPort(*transport);
    ASSERT_NE(port, 0);
    tumbleroo::server::realtime::RealtimeSettings settings;
    settings.seed = 7;
    std::vector<std::string> log;
    tumbleroo::server::realtime::RealtimeServer srv(*transport, settings, WallMs,
                                         [&](LogLevel, std::string_view t) { log.emplace_back(t); });

    // Declared before the clients, which hold pointers to them, and so destroyed after them.
    tumbleroo::test::RecordingListener l[2];
    tumbleroo::test::RecordingViewHost v[2];
    std::unique_ptr<RealtimeClient> cl[2];
    for (int i = 0; i < 2; ++i) {
        ClientConfig cfg;
        cfg.transport = EnetFactory();
        cfg.clockMs = WallMs;
        cl[i] = std::make_unique<RealtimeClient>(cfg);
        cl[i]->SetListener(&l[i]);
        cl[i]->SetViewHost(&v[i]);
        cl[i]->SetNickname("p" + std::to_string(i));
        ASSERT_TRUE(cl[i]->Connect("127.0.0.1", port, "tumbleroo", "1.0"));
    }
    // Runs the server and both clients in turn on this thread until the condition holds or five
    // seconds pass. Nothing moves outside this loop, so every wait for a reply has to go through
    // it.
    auto runUntil = [&](const std::function<bool()>& pred) {
        uint64_t end = WallMs() + 5000;
        while (WallMs() < end) {
            srv.Service();
            for (auto& c : cl) {
                c->Service();
                c->SendOutgoing();
            }
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return cl[0]->IsConnectedAndReady() && cl[1]->IsConnectedAndReady(); }));
    ASSERT_TRUE(cl[0]->CreateRoom("smoke", {}));
    ASSERT_TRUE(runUntil([&] { return cl[0]->InRoom(); }));
    ASSERT_TRUE(cl[1]->JoinRoom("smoke"));
    // Waits for both sides: the second client being in the room does not mean that the first has
    // heard of it. The second to join is actor 2.
    ASSERT_TRUE(runUntil([&] { return cl[1]->InRoom() && l[0].Has("PlayerEntered 2"); }));
    cl[0]->SetRoomProperties({{"C2", Value(int32_t{1})}});  // match state: the master's
    // Both hosts need to know scene view 500 before the call that targets it arrives.
    v[0].sceneViews = {500};
    v[1].sceneViews = {500};
    // AllViaServer includes the caller, so the wait below expects exactly one call on each client,
    // the sender too.
    cl[0]->Rpc(500, "RPCProgress", RpcTarget::AllViaServer, {Value(int32_t{3})});
    int32_t hero = cl[1]->Instantiate("Hero", {}, {}, false);
    // Also waits for the hero to appear at the first client, so the state sent next has a view to
    // land on.
    ASSERT_TRUE(runUntil([&] {
        return l[0].Has("RoomProps C2=int:1") && l[1].Has("RoomProps C2=int:1") &&
               v[0].Count("rpc 500 RPCProgress from 1 [int:3]") == 1 &&
               v[1].Count("rpc 500 RPCProgress from 1 [int:3]") == 1 && v[0].views.count(hero) == 1;
    }));
    // State stream on the unreliable channel.
    cl[1]->SendState(hero, Bytes{0});
    ASSERT_TRUE(runUntil([&] { return !v[0].states.empty(); }));
    cl[1]->Disconnect();
    // The loop still services the client that is leaving, which lets its goodbye reach the server.
    ASSERT_TRUE(runUntil([&] { return l[0].Has("PlayerLeft 2"); }));
    EXPECT_EQ(srv.Stats().badMessages, 0u);
}
