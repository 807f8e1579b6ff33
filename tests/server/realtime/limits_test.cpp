// The service's limits against hostile and broken clients.
#include <gtest/gtest.h>

#include "tests/support/net/HostilePeer.h"
#include "tests/support/net/NetCluster.h"

using namespace engine::net;
using tumbleroo::test::ClusterOptions;
using tumbleroo::test::HostilePeer;
using tumbleroo::test::NetCluster;

TEST(RealtimeLimits, GarbageAndWrongCookiesAreDroppedAndCounted) {
    NetCluster c(1);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.CreateRoom(0, "r"));
    HostilePeer r(c);
    // A nonzero cookie shows that the peer finished its handshake, so the messages below are
    // judged on an established connection.
    ASSERT_NE(r.cookie, 0u);
    uint64_t bad0 = c.Server().Stats().badMessages, cookie0 = c.Server().Stats().cookieRejected;
    // Two bytes are too short for a packet header, so this counts as a bad message before any
    // cookie is compared.
    uint8_t junk[] = {1, 2};
    r.SendBytes(junk);
    // Long enough to reach the cookie check, with zeros after the type byte. It is therefore
    // counted as a rejected cookie, not as an unknown type.
    uint8_t unknown[] = {60, 0, 0, 0, 0};
    r.SendBytes(unknown);
    WireWriter wrong = BeginPacket(Msg::JoinRoom, r.cookie ^ 1);  // a spoofer guessing
    wrong.Str("r");
    wrong.Bool(false);
    r.Send(wrong);
    WireWriter trailing = BeginPacket(Msg::JoinRoom, r.cookie);
    trailing.Str("r");
    trailing.Bool(false);
    // The cookie and the join are valid, but one byte is left over. The message is rejected as a
    // unit, so the peer does not enter the room.
    trailing.U8(9);
    r.Send(trailing);
    WireWriter second = BeginPacket(Msg::Hello, 0);  // a second Hello
    r.Send(second);
    c.RunFrames(3);
    EXPECT_EQ(c.Server().Stats().badMessages, bad0 + 2);  // too short, trailing bytes
    EXPECT_EQ(c.Server().Stats().cookieRejected,
              cookie0 + 3);                                  // unknown type without cookie, spoof, 2nd Hello
    EXPECT_EQ(c.Client(0).CurrentRoom()->PlayerCount(), 1);  // nobody joined
    EXPECT_TRUE(c.Events(0).Has("JoinedRoom"));
    EXPECT_FALSE(c.Events(0).Has("PlayerEntered 2"));
    // The connection itself is still served.
    WireWriter ok = BeginPacket(Msg::JoinRoom, r.cookie);
    // The same join without the extra byte now succeeds, so five rejected packets have not blocked
    // the peer.
    ok.Str("r");
    ok.Bool(false);
    r.Send(ok);
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(0).Has("PlayerEntered 2"); }));
}

TEST(RealtimeLimits, OversizedMessagesAreDropped) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r"));
    // The first write is dropped whole, while the second, sent right behind it, must still arrive.
    // That separates a dropped message from a broken connection.
    c.Client(0).SetRoomProperties({{"big", Value(Bytes(10000, 7))}});
    c.Client(0).SetRoomProperties({{"small", Value(int32_t{1})}});
    c.RunFrames(3);
    EXPECT_EQ(c.Server().Stats().oversized, 1u);
    EXPECT_EQ(c.Client(1).CurrentRoom()->properties.count("big"), 0u);
    EXPECT_EQ(c.Client(1).CurrentRoom()->properties.count("small"), 1u);
}

TEST(RealtimeLimits, FloodingClientIsCutOff) {
    ClusterOptions o;
    o.realtime.limits.maxMessagesPerSecond = 50;
    NetCluster c(2, o);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r"));
    // No frame runs between the calls, so all 100 events fall into one burst, twice the limit of
    // 50.
    for (int i = 0; i < 100; ++i) c.Client(1).RaiseEvent(1, {Value(int32_t{i})});
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(1).State() == ClientState::Disconnected; }));
    EXPECT_TRUE(c.Events(1).Has("ConnectionLost MessageFlood"));
    EXPECT_EQ(c.Server().Stats().floodKicks, 1u);
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(0).Has("PlayerLeft 2"); }));
    // Event 60 lies past the 50 allowed messages, so it must not have reached the other member.
    EXPECT_LE(c.Events(0).Count("Event 1 from 2 [int:60]"), 0u);
}

TEST(RealtimeLimits, SlowConsumerIsDisconnected) {
    ClusterOptions o;
    o.realtime.limits.maxOutgoingBacklog = 20;
    // The rate limit is raised so that the 40 quick events below cannot get their sender cut off
    // as a flood, leaving the backlog of 20 as the limit under test.
    o.realtime.limits.maxMessagesPerSecond = 100000;
    NetCluster c(1, o);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.CreateRoom(0, "r"));
    HostilePeer r(c);
    WireWriter j = BeginPacket(Msg::JoinRoom, r.cookie);
    j.Str("r");
    j.Bool(false);
    r.Send(j);
    // The join has to be processed first; until then the peer is no member and no events would
    // pile up for it.
    c.RunFrames(2);
    // The raw member never reads again; the other keeps writing.
    for (int i = 0; i < 40; ++i) c.Client(0).RaiseEvent(2, {});
    c.RunFrames(3);
    EXPECT_EQ(c.Server().Stats().slowConsumerKicks, 1u);
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(0).Has("PlayerLeft 2"); }));
}

TEST(RealtimeLimits, SilentConnectionTimesOut) {
    NetCluster c(1);
    ASSERT_TRUE(c.ConnectAll());
    // The peer connects and then sends nothing, not even pings, so the server has no sign of life
    // from it.
    HostilePeer r(c);
    EXPECT_EQ(c.Server().ConnectionCount(), 2u);
    c.RunFrames(1000);                            // 20 s
    EXPECT_EQ(c.Server().ConnectionCount(), 1u);  // the pinging client stays
    EXPECT_GE(c.Server().Stats().timeouts, 1u);
}

TEST(RealtimeLimits, OnlyOwnViewRangeAndNoHijack) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r"));
    int32_t hero = c.Client(0).Instantiate("Hero", {}, {}, false);
    c.RunFrames(3);
    // Client 2 tries to destroy client 1's hero and to stream for it, by hand.
    uint64_t before = c.Server().Stats().unauthorised;
    c.Client(1).Destroy(hero);  // refused locally already
    // Unlike the destroy, this reaches the server, where the sender is found not to control the
    // view. That explains a rise of one for two attempts.
    c.Client(1).SendState(hero, {});
    c.RunFrames(3);
    EXPECT_EQ(c.Views(0).views.count(hero), 1u);
    EXPECT_EQ(c.Server().Stats().unauthorised, before + 1);
}
