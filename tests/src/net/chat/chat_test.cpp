// [net][chat] The chat component: connected while the player is in the lobby scene, "Public"
// joined, ChatData published and handed to the listeners of another client, a new user id each
// connection, and the client's warnings shown as tips.
#include <gtest/gtest.h>

#include "engine/proto/Codec.h"
#include "src/records/ChatData.h"
#include "tests/src/net/session/SessionWorlds.h"

namespace {

using namespace tumbleroo::test;
using engine::net::ChatState;

// What the chat window does with a ChatData (GlobalScript::Serialize / Deserialize).
engine::net::Bytes Encode(const game::ChatData& data) {
    // The codec gives a std::string and the chat client sends Bytes, so the characters are copied
    // one for one; the range constructor keeps zero bytes too.
    const std::string bytes = engine::proto::Encode(data);
    return {bytes.begin(), bytes.end()};
}
game::ChatData Decode(const engine::net::Bytes& bytes) {
    // The check is an EXPECT because the ASSERT macros return without a value and so work in void
    // functions only. After a failure the caller still gets a ChatData, and its field comparisons
    // add to the report.
    game::ChatData data;
    EXPECT_TRUE(engine::proto::Decode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), data));
    return data;
}

// at() throws std::out_of_range for a world that has no chat component, so a wrong index ends the
// test instead of reading past the vector.
ChatState StateOf(SessionWorlds& w, std::size_t i) {
    return w.chats.at(i)->Client()->State();
}

TEST(Chat, ConnectsInTheLobbyWithinTwoSecondsAndJoinsPublic) {
    SessionWorlds w({.worlds = 1, .chat = true});
    // The component does not connect in its first moments: after 0.9 simulated seconds the client
    // must still be untouched.
    w.RunSeconds(0.9);
    EXPECT_EQ(StateOf(w, 0), ChatState::Uninitialized);
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(w, 0) == ChatState::ConnectedToFrontEnd; }, 60));
    // Joining follows the connection as a separate step, and GetChannel gives null until it is
    // done.
    ASSERT_TRUE(w.RunUntil([&] { return w.chats[0]->GetChannel("Public") != nullptr; }, 20));
    EXPECT_EQ(w.chats[0]->Client()->Region(), "EU");
    EXPECT_TRUE(w.Logged(0, "连接到聊天服务器"));
    EXPECT_TRUE(w.Logged(0, "加入聊天频道: Public"));
}

TEST(Chat, PublishedMessageReachesTheOtherPlayersHandler) {
    SessionWorlds w({.worlds = 2, .chat = true});
    // Both worlds must be in the channel before anything is published, or the message could pass
    // before the listener is there.
    ASSERT_TRUE(w.RunUntil(
        [&] { return w.chats[0]->GetChannel("Public") && w.chats[1]->GetChannel("Public"); }, 200));
    std::vector<std::string> channels, senders;
    std::vector<game::ChatData> received;
    auto handle =
        w.chats[1]->PushManager.Add([&](const std::string& channel, const std::vector<std::string>& from,
                                        const std::vector<engine::net::Bytes>& messages) {
            for (std::size_t k = 0; k < messages.size(); ++k) {
                channels.push_back(channel);
                senders.push_back(from.at(k));
                received.push_back(Decode(messages[k]));
            }
        });
    const game::ChatData sent("p0", "p0-name", "avatar-3", "flag-cn", "大家好 'hi'");
    w.In(0, [&] {
        // The name given here does not choose the channel: the message is sent as "AnyName" and
        // arrives as "Public".
        w.chats[0]->PublishMessage("AnyName", Encode(sent));
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return !received.empty(); }, 50));
    EXPECT_EQ(channels[0], "Public");
    EXPECT_EQ(senders[0], w.chats[0]->Client()->UserId());
    EXPECT_EQ(received[0].Account, sent.Account);
    EXPECT_EQ(received[0].Name, sent.Name);
    EXPECT_EQ(received[0].Avatar, sent.Avatar);
    EXPECT_EQ(received[0].Flags, sent.Flags);
    EXPECT_EQ(received[0].Message, sent.Message);

    // A listener that went hears nothing more.
    w.chats[1]->PushManager.Remove(handle);
    w.In(0, [&] {
        w.chats[0]->PublishMessage("Public", Encode(sent));
        return 0;
    });
    // There is no event to wait for when nothing should arrive, so a fixed number of frames runs.
    // The count then stays at the 1 of the first message.
    w.RunFrames(20);
    EXPECT_EQ(received.size(), 1u);
}

TEST(Chat, LeavingTheLobbyDisconnectsAndComingBackUsesANewUserId) {
    SessionWorlds w({.worlds = 1, .chat = true});
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(w, 0) == ChatState::ConnectedToFrontEnd; }, 200));
    // Copied as a string now, because the next connection gives the client another id.
    const std::string first = w.chats[0]->Client()->UserId();
    w.Ui(0).SetLevel(kTeam);
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(w, 0) == ChatState::Disconnected; }, 120));
    EXPECT_TRUE(w.Logged(0, "与聊天服务器断开连接"));
    // Outside the lobby nothing is retried.
    w.RunSeconds(5);
    EXPECT_EQ(StateOf(w, 0), ChatState::Disconnected);
    // Level 3000 counts as the lobby for the component, so it connects again without a call from
    // the test.
    w.Ui(0).SetLevel(3000);
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(w, 0) == ChatState::ConnectedToFrontEnd; }, 120));
    EXPECT_NE(w.chats[0]->Client()->UserId(), first);
}

TEST(Chat, ConnectionStillBeingMadeIsCutOnceMade) {
    SessionWorlds w({.worlds = 1, .chat = true});
    // This stops at the first state after Uninitialized, which is in the middle of connecting. The
    // next line makes sure of it; with a finished connection the test would only repeat the plain
    // case of leaving the lobby.
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(w, 0) != ChatState::Uninitialized; }, 100));
    ASSERT_NE(StateOf(w, 0), ChatState::ConnectedToFrontEnd);
    w.Ui(0).SetLevel(kTeam);
    // Leaving in the middle of connecting does not abort the attempt. The client first reaches
    // ConnectedToFrontEnd and is disconnected from there, so the two waits must stand in this
    // order.
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(w, 0) == ChatState::ConnectedToFrontEnd; }, 50));
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(w, 0) == ChatState::Disconnected; }, 120));
}

TEST(Chat, ClientWarningsAreShownAsTips) {
    SessionWorlds w({.worlds = 1, .chat = true});
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(w, 0) == ChatState::ConnectedToFrontEnd; }, 200));
    w.In(0, [&] {
        w.chats[0]->Connect();  // already connected: the client warns
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return !w.Ui(0).tips.empty(); }, 20));
    EXPECT_EQ(w.Ui(0).tips.back(), "Connect while connected or connecting");
}

}  // namespace
