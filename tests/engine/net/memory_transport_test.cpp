/*
 * Exercises the in-process network that stands in for sockets: a server listens on a port number,
 * clients connect to it, and both sides poll for events. Latency is counted in calls to Step, so
 * delivery is exact and needs no real time. The Drain helpers empty one side's queue, so each call
 * shows only what has arrived since the one before.
 */
#include <gtest/gtest.h>

#include "engine/net/MemoryTransport.h"

using namespace engine::net;

namespace {
std::vector<TransportEvent> Drain(ServerTransport& s) {
    std::vector<TransportEvent> out;
    TransportEvent e;
    while (s.Poll(e)) out.push_back(e);
    return out;
}
std::vector<TransportEvent> Drain(ClientTransport& c) {
    std::vector<TransportEvent> out;
    TransportEvent e;
    while (c.Poll(e)) out.push_back(e);
    return out;
}
}  // namespace

TEST(NetMemoryTransport, ConnectSendAndOrderWithLatency) {
    MemoryNetwork net;
    net.SetLatencyFrames(2);
    auto server = net.Listen(1);
    ASSERT_TRUE(server);
    EXPECT_EQ(net.Listen(1), nullptr);  // port taken
    auto client = net.Connect(1);
    uint8_t a[] = {1}, b[] = {2}, c[] = {3};
    // Channels alternate on purpose: the arrival order has to match the sending order across both.
    client->Send(Channel::Reliable, a);
    client->Send(Channel::Unreliable, b);
    client->Send(Channel::Reliable, c);
    EXPECT_TRUE(Drain(*server).empty());
    net.Step();
    EXPECT_TRUE(Drain(*server).empty());
    // With a latency of 2, the connect and the three messages all become visible at this second
    // step, four events in all.
    net.Step();
    auto evs = Drain(*server);
    ASSERT_EQ(evs.size(), 4u);
    EXPECT_EQ(evs[0].kind, TransportEvent::Kind::Connected);
    EXPECT_EQ(evs[1].data, std::vector<uint8_t>{1});
    EXPECT_EQ(evs[2].data, std::vector<uint8_t>{2});
    EXPECT_EQ(evs[2].channel, Channel::Unreliable);
    EXPECT_EQ(evs[3].data, std::vector<uint8_t>{3});
    EXPECT_EQ(server->Backlog(evs[0].connection), 1u);  // the connect acknowledgement
    // The acknowledgement takes two steps of its own on the way back.
    net.Step();
    net.Step();
    auto cev = Drain(*client);
    ASSERT_EQ(cev.size(), 1u);
    EXPECT_EQ(cev[0].kind, TransportEvent::Kind::Connected);
}

TEST(NetMemoryTransport, HangUpsAreSeenByTheOtherSide) {
    MemoryNetwork net;
    auto server = net.Listen(1);
    auto client = net.Connect(1);
    // No latency is set here, so events can be polled without any Step.
    auto evs = Drain(*server);
    ASSERT_EQ(evs.size(), 1u);
    // Destroying the client's end counts as hanging up.
    client.reset();
    evs = Drain(*server);
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_EQ(evs[0].kind, TransportEvent::Kind::Disconnected);

    auto c2 = net.Connect(1);
    auto e2 = Drain(*server);
    ASSERT_EQ(e2.size(), 1u);
    server->Disconnect(e2[0].connection);
    auto ce = Drain(*c2);
    // The client had not polled before, so its Connected is still queued ahead of the hang-up.
    ASSERT_EQ(ce.size(), 2u);
    EXPECT_EQ(ce[1].kind, TransportEvent::Kind::Disconnected);
}

TEST(NetMemoryTransport, NobodyListening) {
    MemoryNetwork net;
    // Connecting to an empty port still returns a transport; the refusal arrives as an event, with
    // no Connected before it.
    auto c = net.Connect(9);
    net.Step();
    auto ce = Drain(*c);
    ASSERT_EQ(ce.size(), 1u);
    EXPECT_EQ(ce[0].kind, TransportEvent::Kind::Disconnected);
}
