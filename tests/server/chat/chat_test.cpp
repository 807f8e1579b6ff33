/*
 * Runs chat clients against the chat service of a NetCluster and checks what each one is told. A
 * recorder, where a test uses one, is attached before its client connects; callbacks then land in
 * it while the cluster runs frames, and assertions compare its latest entries or the service's own
 * counters. Effects that pass through the service need a few frames between the call and the
 * check, while a client's own disconnect shows at once.
 */
#include <gtest/gtest.h>

#include "tests/support/net/NetCluster.h"

using namespace engine::net;
using tumbleroo::test::NetCluster;

namespace {
// Flattens callbacks into strings in order of arrival, so a test can check the newest with back()
// or the first with front().
struct Recorder : ChatListener {
    std::vector<std::string> events;
    // One entry per OnGetMessages call, as parallel lists of senders and messages; its size
    // therefore counts deliveries, not messages.
    std::vector<std::pair<std::vector<std::string>, std::vector<Bytes>>> batches;
    void DebugReturn(DebugLevel l, const std::string& m) override { events.push_back("debug " + m); }
    void OnConnected() override { events.push_back("connected"); }
    void OnDisconnected() override { events.push_back("disconnected"); }
    void OnSubscribed(const std::vector<std::string>& c, const std::vector<bool>& r) override {
        // Names the first channel alone, so a call for several channels still leaves one entry;
        // at(0) throws if the list is empty.
        events.push_back("subscribed " + c.at(0));
    }
    void OnUnsubscribed(const std::vector<std::string>& c) override {
        events.push_back("unsubscribed " + c.at(0));
    }
    void OnGetMessages(const std::string& ch, const std::vector<std::string>& s,
                       const std::vector<Bytes>& m) override {
        batches.emplace_back(s, m);
        events.push_back("messages " + ch + " " + std::to_string(m.size()));
    }
    void OnPrivateMessage(const std::string& sender, const Bytes& m, const std::string& ch) override {
        events.push_back("private from " + sender);
    }
    void OnStatusUpdate(const std::string& user, int32_t status, bool got, const std::string& m) override {
        events.push_back("status " + user + " " + std::to_string(status));
    }
};

// False when the client refuses the attempt outright or when CanChat has not come true before
// RunUntil gives up.
bool Connect(NetCluster& c, size_t i, const std::string& user) {
    ChatClient& ch = c.Chat(i);
    if (!ch.Connect("memory", 5056, "chat-app", "3.0", user)) return false;
    return c.RunUntil([&] { return ch.CanChat(); });
}
}  // namespace

TEST(ChatService, PublishSubscribeAndHistory) {
    NetCluster c(3);
    Recorder r[3];
    // Attached before connecting, or the "connected" event checked below would be missed.
    for (size_t i = 0; i < 3; ++i) c.Chat(i, &r[i]);
    ASSERT_TRUE(Connect(c, 0, "alice"));
    ASSERT_TRUE(Connect(c, 1, "bob"));
    EXPECT_EQ(c.Chat(0).State(), ChatState::ConnectedToFrontEnd);
    EXPECT_EQ(r[0].events.front(), "connected");
    c.Chat(0).Subscribe({"Public"});
    c.Chat(1).Subscribe({"Public"});
    c.RunFrames(3);
    EXPECT_EQ(r[1].events.back(), "subscribed Public");
    // Alice's three go out before bob's one; the indexes 0 and 3 below depend on that order.
    for (uint8_t m = 1; m <= 3; ++m) c.Chat(0).PublishMessage("Public", Bytes{m});
    c.Chat(1).PublishMessage("Public", Bytes{9});
    c.RunFrames(3);
    // Everyone subscribed gets each message, the sender included, stamped with the sender's user id.
    ASSERT_EQ(r[1].batches.size(), 4u);
    EXPECT_EQ(r[1].batches[0].first, (std::vector<std::string>{"alice"}));
    EXPECT_EQ(r[1].batches[3].first, (std::vector<std::string>{"bob"}));
    EXPECT_EQ(r[0].batches.size(), 4u);
    const ChatChannel* ch = c.Chat(1).GetChannel("Public");
    ASSERT_NE(ch, nullptr);
    // The client keeps its own copy of the channel's messages, oldest at the front, apart from
    // what the listener received.
    EXPECT_EQ(ch->messages.size(), 4u);
    EXPECT_EQ(ch->messages.front(), Bytes{1});
    EXPECT_EQ(c.Chat(1).GetChannel("Other"), nullptr);

    // A late subscriber asks for the last two: one batch, oldest first.
    ASSERT_TRUE(Connect(c, 2, "carol"));
    c.Chat(2).Subscribe({"Public"}, 2);
    c.RunFrames(3);
    ASSERT_EQ(r[2].batches.size(), 1u);
    // The history is 1, 2, 3 from alice and 9 from bob, so the last two are 3 and 9 with one
    // sender each.
    EXPECT_EQ(r[2].batches[0].first, (std::vector<std::string>{"alice", "bob"}));
    EXPECT_EQ(r[2].batches[0].second, (std::vector<Bytes>{Bytes{3}, Bytes{9}}));

    // Unsubscribed clients hear nothing more; publishing to a channel not subscribed is an error.
    c.Chat(1).Unsubscribe({"Public"});
    c.RunFrames(3);
    c.Chat(0).PublishMessage("Public", Bytes{4});
    c.Chat(1).PublishMessage("Public", Bytes{5});
    c.RunFrames(3);
    EXPECT_EQ(r[1].batches.size(), 4u);
    // The refusal reaches bob through DebugReturn, hence the "debug" prefix. His count staying at
    // four shows that neither message 4 nor message 5 reached him.
    EXPECT_EQ(r[1].events.back(), "debug publish to a channel not subscribed: Public");
    EXPECT_EQ(c.Chat(1).GetChannel("Public"), nullptr);
}

TEST(ChatService, HistoryIsCapped) {
    tumbleroo::test::ClusterOptions o;
    o.chat.historyCap = 5;
    NetCluster c(2, o);
    Recorder r[2];
    c.Chat(0, &r[0]);
    c.Chat(1, &r[1]);
    ASSERT_TRUE(Connect(c, 0, "a"));
    c.Chat(0).Subscribe({"Public"});
    c.RunFrames(2);
    // Payloads 0 to 11 against a cap of five: 0 to 6 fall out and 7 to 11 stay, which are the
    // front and back checked below.
    for (uint8_t m = 0; m < 12; ++m) c.Chat(0).PublishMessage("Public", Bytes{m});
    c.RunFrames(3);
    EXPECT_EQ(c.ChatService().HistorySize("Public"), 5u);
    ASSERT_TRUE(Connect(c, 1, "b"));
    // A count of -1 asks for all the history kept, where a positive count asks for that many of
    // the latest.
    c.Chat(1).Subscribe({"Public"}, -1);
    c.RunFrames(3);
    ASSERT_EQ(r[1].batches.size(), 1u);
    EXPECT_EQ(r[1].batches[0].second.front(), Bytes{7});
    EXPECT_EQ(r[1].batches[0].second.back(), Bytes{11});
}

TEST(ChatService, StatusPrivateAndDisconnect) {
    NetCluster c(2);
    Recorder r[2];
    c.Chat(0, &r[0]);
    c.Chat(1, &r[1]);
    ASSERT_TRUE(Connect(c, 0, "a"));
    ASSERT_TRUE(Connect(c, 1, "b"));
    // Client b hears of a's status because a is on its friends list; the online status arrives as
    // 2, a closed connection as 0.
    c.Chat(1).AddFriends({"a"});
    c.Chat(0).SetOnlineStatus(ChatStatus::Online);
    c.RunFrames(3);
    EXPECT_EQ(r[1].events.back(), "status a 2");
    c.Chat(0).SendPrivateMessage("b", Bytes{1});
    c.RunFrames(3);
    EXPECT_EQ(r[1].events.back(), "private from a");
    c.Chat(0).Disconnect();
    // Checked without running a frame: the client's state and its listener change within
    // Disconnect itself, while b needs frames to learn of it.
    EXPECT_EQ(c.Chat(0).State(), ChatState::Disconnected);
    EXPECT_EQ(r[0].events.back(), "disconnected");
    c.RunFrames(3);
    EXPECT_EQ(r[1].events.back(), "status a 0");
    ASSERT_TRUE(Connect(c, 0, "a"));  // reconnect after a disconnect
}

TEST(ChatService, HistoryIsCappedInBytesAndForsakenChannelsAreFreed) {
    tumbleroo::test::ClusterOptions o;
    o.chat.historyBytesCap = 4096;
    o.chat.idleChannelsKept = 2;
    o.chat.idleChannelTtlMs = 60000;
    NetCluster c(4, o);
    // Three connections fill every channel they may hold with the largest messages, then close.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Connect(c, i, "flood" + std::to_string(i)));
        // Names carry the client's index, so no two clients share a channel and each channel is
        // forsaken when its one subscriber leaves.
        std::vector<std::string> channels;
        for (size_t k = 0; k < o.chat.maxChannelsPerClient; ++k)
            channels.push_back("c" + std::to_string(i) + "-" + std::to_string(k));
        c.Chat(i).Subscribe(channels);
        c.RunFrames(2);
        for (int round = 0; round < 8; ++round) {
            for (const auto& ch : channels) c.Chat(i).PublishMessage(ch, Bytes(o.chat.maxMessageBytes, 'x'));
            c.RunFrames(2);
        }
        // The byte cap bounds the number of messages too: with the largest size, no more than 4096
        // / maxMessageBytes fit.
        EXPECT_LE(c.ChatService().HistorySize(channels[0]), 4096 / o.chat.maxMessageBytes);
    }
    EXPECT_LE(c.ChatService().HistoryBytes(), 3 * o.chat.maxChannelsPerClient * 4096);
    // A channel emptied of subscribers and of history goes at once.
    ASSERT_TRUE(Connect(c, 3, "quiet"));
    c.Chat(3).Subscribe({"quiet"});
    c.RunFrames(2);
    // Nothing was published here, so there is no history to keep and the channel must not take one
    // of the idle places counted below.
    c.Chat(3).Unsubscribe({"quiet"});
    for (size_t i = 0; i < 3; ++i) {
        // Closed one at a time with frames between, so client 2's channels are the most recently
        // forsaken and are the ones that stay.
        c.Chat(i).Disconnect();
        c.RunFrames(3);
    }
    // Of the forsaken histories only the most recent few stay, and only for a while.
    EXPECT_EQ(c.ChatService().ChannelCount(), o.chat.idleChannelsKept);
    EXPECT_LE(c.ChatService().HistoryBytes(), o.chat.idleChannelsKept * 4096);
    EXPECT_EQ(c.ChatService().HistorySize("c2-9"), 2u);  // of the last to go, for whoever comes next
    // No client acts here; running frames until the idle time has passed is what frees the last
    // channels.
    c.RunUntil([&] { return c.ChatService().ChannelCount() == 0; }, 4000);
    EXPECT_EQ(c.ChatService().ChannelCount(), 0u);
    EXPECT_EQ(c.ChatService().HistoryBytes(), 0u);
}
