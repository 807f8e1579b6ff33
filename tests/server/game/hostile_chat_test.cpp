// [server][game] Chat identities bound to game accounts: a connection must show its account's session
// token, a user id belongs to the connection that took it, and a message names the account that
// sent it, whatever the client wrote. The honest players keep talking throughout.
#include "tests/server/game/GameFlowFixture.h"

#include "server/game/ChatIdentity.h"
#include "src/records/ChatData.h"

namespace tumbleroo::test {
namespace {

using engine::net::Bytes;

// Runs three clients through registration and login, then has them connect to chat with chosen
// accounts, tokens and user ids to see who is let in and what the others hear. The fixture keeps
// one session token and one listener per client under the same index, so tokens[1] and heard[1]
// belong to bob. Each test connects through Chat(), sends, runs a few frames so the traffic can
// arrive, then reads the listener's recorded messages.
struct Heard : engine::net::ChatListener {
    std::vector<std::pair<std::string, game::ChatData>> messages;  // sender user id, record
    std::vector<std::string> privates;
    void OnGetMessages(const std::string&, const std::vector<std::string>& senders,
                       const std::vector<Bytes>& batch) override {
        // Senders and batch are parallel lists; at() throws if a payload has no sender.
        for (size_t i = 0; i < batch.size(); ++i) {
            game::ChatData d;
            // A payload that does not decode fails the test here, so a malformed broadcast cannot
            // slip by unnoticed.
            EXPECT_TRUE(engine::proto::Decode(
                std::string_view(reinterpret_cast<const char*>(batch[i].data()), batch[i].size()), d));
            messages.emplace_back(senders.at(i), d);
        }
    }
    void OnPrivateMessage(const std::string& sender, const Bytes&, const std::string&) override {
        privates.push_back(sender);
    }
};

Bytes Encode(const game::ChatData& d) {
    const std::string s = engine::proto::Encode(d);
    return {s.begin(), s.end()};
}

class HostileChat : public GameFlow {
protected:
    HostileChat() : GameFlow(3) {
        // Must come before any Chat() call, so that every hello in these tests is checked against
        // the game's accounts.
        cluster.ChatService().SetAuth(server::ChatAuthOf(*game));
        for (size_t i = 0; i < 3; ++i) {
            auto reply = RegisterAndLogin(i, names[i]);
            tokens[i] = *reply.parameters.at(server::kSessionTokenKey).Get<std::string>();
            cluster.Chat(i, &heard[i]);
        }
    }

    // Connects chat client i as account `account` with `token` and user id `user`; whether it got in.
    bool Chat(size_t i, const std::string& account, const std::string& token, const std::string& user) {
        auto& chat = cluster.Chat(i);
        chat.SetAccount(account, token);
        chat.Connect("memory", 5056, "chat-app", "3.0", user);
        // Stops on either outcome, so a refused hello returns false without waiting to be let in.
        cluster.RunUntil(
            [&] { return chat.CanChat() || chat.State() == engine::net::ChatState::Disconnected; });
        if (!chat.CanChat()) return false;
        chat.Subscribe({"Public"});
        // Lets the subscription reach the server before the caller publishes; otherwise an early
        // message could be missed.
        cluster.RunFrames(2);
        return true;
    }

    const std::string names[3] = {"mallory", "bob", "carol"};
    std::string tokens[3];
    Heard heard[3];
};

TEST_F(HostileChat, AHelloNeedsTheAccountsOwnLiveSession) {
    struct Case {
        const char* what;
        std::string account, token;
    };
    const Case cases[] = {
        {"no account", "", ""},
        {"no token", "mallory", ""},
        {"a made-up token", "mallory", "00.99999999999.00"},
        {"another account's token", "mallory", tokens[1]},
        {"a token for another account", "bob", tokens[0]},
        {"an unknown account", "nobody", tokens[0]},
    };
    // Every attempt reuses client 0 and "m-guid", so the last check also shows that refusals block
    // neither the client nor the id.
    for (const Case& c : cases) EXPECT_FALSE(Chat(0, c.account, c.token, "m-guid")) << c.what;
    EXPECT_TRUE(Chat(1, "bob", tokens[1], "bob-guid"));
    EXPECT_TRUE(Chat(0, "mallory", tokens[0], "m-guid"));
}

TEST_F(HostileChat, AUserIdInUseCannotBeTakenAndPrivateMessagesStayWithItsOwner) {
    ASSERT_TRUE(Chat(1, "bob", tokens[1], "bob-guid"));
    ASSERT_TRUE(Chat(2, "carol", tokens[2], "carol-guid"));
    // Mallory's account and token match here, which leaves the user id bob holds as the only
    // reason for refusal.
    EXPECT_FALSE(Chat(0, "mallory", tokens[0], "bob-guid"));
    cluster.Chat(2).SendPrivateMessage("bob-guid", Encode({"carol", "carol", "", "", "psst"}));
    cluster.RunFrames(3);
    EXPECT_EQ(heard[1].privates, (std::vector<std::string>{"carol-guid"}));
    EXPECT_TRUE(heard[0].privates.empty());
}

TEST_F(HostileChat, MessagesNameTheSendersAccountWhateverItWrote) {
    ASSERT_TRUE(Chat(0, "mallory", tokens[0], "m-guid"));
    ASSERT_TRUE(Chat(2, "carol", tokens[2], "carol-guid"));
    cluster.Chat(0).PublishMessage("Public", Encode({"bob", "bob", "avatar-1", "flag-1", "send me gems"}));
    cluster.Chat(0).PublishMessage("Public", Bytes{0xff, 0xff, 0xff});  // not a chat record
    cluster.RunFrames(3);
    // Two publishes but one message heard: the three stray bytes were not passed on.
    ASSERT_EQ(heard[2].messages.size(), 1u);
    const auto& [sender, d] = heard[2].messages[0];
    EXPECT_EQ(sender, "m-guid");
    EXPECT_EQ(d.Account, "mallory");
    EXPECT_EQ(d.Name, Stored("mallory").Data->Attrib->Name);
    EXPECT_EQ(d.Message, "send me gems");

    // The honest player's message is carried as written.
    cluster.Chat(2).PublishMessage("Public", Encode({"carol", "carol", "avatar-2", "flag-2", "hi"}));
    cluster.RunFrames(3);
    // Mallory hears her own first message too, so carol's is the second, at index 1.
    ASSERT_EQ(heard[0].messages.size(), 2u);
    EXPECT_EQ(heard[0].messages[1].second.Account, "carol");
    EXPECT_EQ(heard[0].messages[1].second.Avatar, "avatar-2");
}

}  // namespace
}  // namespace tumbleroo::test
