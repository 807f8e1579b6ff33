// A client world against the real game server: registration, login and reconnection as the
// login window and the session make them, the account held in the player data cache.
#include <gtest/gtest.h>

// The harness first: it names ::server, which tumbleroo::server would hide inside tumbleroo::test.
#include "tests/support/net/WorldCluster.h"

#include "tests/server/game/GameFlowFixture.h"

#include "engine/core/GameObject.h"
#include "engine/proto/Codec.h"
#include "server/chat/ChatServer.h"
#include "server/game/ChatIdentity.h"
#include "src/modes/LoginLevel.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/net/chat/ChatManager.h"
#include "src/records/AccountRequests.h"
#include "src/records/ChatData.h"
#include "src/records/PlayerData.h"

namespace {

using namespace tumbleroo::test;
using game::EOpCode;

// Two client worlds share one in-process realtime service, with the real game server as its
// handler. Each test starts with both sessions in the lobby and no login made; Ask and Reconnect
// then run frames until the answer is in.
class AccountFlow : public ::testing::Test {
protected:
    AccountFlow() : cluster(2) {
        std::vector<std::string> errors;
        auto tables = tumbleroo::server::GameTables::Load(BuiltContent(), errors);
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        tumbleroo::server::SeedData seed;
        std::string error;
        EXPECT_TRUE(tumbleroo::server::SeedData::Load(BuiltContent() / "server" / "seed.json", seed, error))
            << error;
        tumbleroo::server::GameServerSettings settings;
        settings.tokenSecret = std::string(40, 's');
        settings.seed = 7;
        // A fixed seed and a clock that stays at one second make runs repeatable, and no time
        // passes for the server between the steps of a test. The last argument drops its log
        // lines.
        gameServer = std::make_unique<tumbleroo::server::GameServer>(
            std::move(tables), seed, settings, [] { return std::int64_t{1700000000}; },
            [](engine::net::LogLevel, std::string_view) {});
        // Installed before any session connects, so the first operation a client sends already
        // reaches the game server.
        cluster.Server().SetGameServerHandler(gameServer.get());
        for (std::size_t i = 0; i < cluster.Size(); ++i) {
            cluster.In(i, [&] {
                auto& session =
                    engine::GameObject::Create("NetworkManager").AddComponent<game::NetworkManager>();
                session.Address = "memory";
                // Pushed in world order, so sessions[i] is the session of world i. The component
                // belongs to its world; the vector holds a plain pointer.
                sessions.push_back(&session);
                session.Connect();
                return 0;
            });
        }
        // Connect only starts the work, and the frames run here complete it. The lobby check is
        // static and reads the current world, so it has to be asked inside each world in turn.
        EXPECT_TRUE(cluster.RunUntil([&] {
            return cluster.In(0, [] { return game::NetworkManager::IsInLobby(); }) &&
                   cluster.In(1, [] { return game::NetworkManager::IsInLobby(); });
        }));
    }
    // Members are destroyed in reverse order, so the game server goes before the cluster.
    // Detaching it first keeps the realtime service from calling a destroyed handler.
    ~AccountFlow() override { cluster.Server().SetGameServerHandler(nullptr); }

    // Sends the request from world i and waits for its reply; the error text it got.
    template <class T>
    std::string Ask(std::size_t i, EOpCode code, const T& request) {
        // An empty error string means success, so an optional is needed to tell that from no reply
        // yet.
        std::optional<std::string> got;
        cluster.In(i, [&] {
            sessions[i]->Request(
                code, request, [&got](const std::string& error, const game::Response& response) {
                    got = error;
                    // What the login window does with a successful login.
                    if (auto data = response.Parse<game::PlayerData>(); error.empty() && data)
                        game::PlayerDataManager::Instance().OnPlayerData(std::move(data));
                });
            return 0;
        });
        EXPECT_TRUE(cluster.RunUntil([&] { return got.has_value(); }));
        // The fallback text is not empty, so a missing reply also fails a test that expects
        // success.
        return got.value_or("<no reply>");
    }
    // Runs the session's reconnection; true when the game server took it.
    bool Reconnect(std::size_t i) {
        // The outcome is not returned by the call. The helper waits until no handler for the
        // request is pending, runs two more frames for what follows the reply, and then looks for
        // the start handler that a refusal leaves for the login level.
        cluster.In(i, [&] {
            sessions[i]->Reconnection();
            return 0;
        });
        EXPECT_TRUE(cluster.RunUntil([&] {
            return cluster.In(
                i, [&] { return sessions[i]->PendingHandlers(EOpCode::RequestReconnectionCmd) == 0; });
        }));
        cluster.RunFrames(2);
        // A refused reconnection sends the player to the login level with its error box waiting.
        return cluster.In(i, [] { return !game::LoginLevel::StartHandler(); });
    }
    std::string CachedAccount(std::size_t i) {
        // Returns a marker when nothing is cached, which keeps that case apart from a record whose
        // account is empty.
        return cluster.In(i, [] {
            const auto& data = game::PlayerDataManager::Instance().Data();
            return data ? data->Account : std::string("<none>");
        });
    }

    WorldCluster cluster;
    std::unique_ptr<tumbleroo::server::GameServer> gameServer;
    std::vector<game::NetworkManager*> sessions;
};

// One successful reconnection would not show that the client replaced its spent token; the second
// one can succeed only with the token from the first reply.
TEST_F(AccountFlow, RegisteredPlayerLogsInAndReconnectsWithItsSessionToken) {
    EXPECT_EQ(Ask(0, EOpCode::RequestRegisterCmd, game::RequestRegisterCmd("kiwi", "secret1", "1.0")), "");
    EXPECT_EQ(Ask(0, EOpCode::RequestLoginCmd, game::RequestLoginCmd("kiwi", "secret1", "1.0", "u")), "");
    EXPECT_EQ(CachedAccount(0), "kiwi");
    EXPECT_TRUE(Reconnect(0));
    // Each reconnection spends its token and hands out the next one, which the client keeps.
    EXPECT_TRUE(Reconnect(0));
    EXPECT_EQ(CachedAccount(0), "kiwi");
}

TEST_F(AccountFlow, NamingAnAccountWithoutItsTokenDoesNotReconnect) {
    EXPECT_EQ(Ask(0, EOpCode::RequestRegisterCmd, game::RequestRegisterCmd("kiwi", "secret1", "1.0")), "");
    EXPECT_EQ(Ask(0, EOpCode::RequestLoginCmd, game::RequestLoginCmd("kiwi", "secret1", "1.0", "u")), "");
    // Another client that only knows the name, as every room member does.
    cluster.In(1, [] {
        // Goes straight into the cache without a login, so world 1 names a real account but holds
        // no token for it.
        auto impostor = std::make_shared<game::PlayerData>();
        impostor->Account = "kiwi";
        game::PlayerDataManager::Instance().OnPlayerData(impostor);
        return 0;
    });
    EXPECT_FALSE(Reconnect(1));
    // Runs after the refusal on purpose: the failed attempt must not have used up or cancelled the
    // real player's token.
    EXPECT_TRUE(Reconnect(0));
}

TEST_F(AccountFlow, AWrongPasswordCachesNoAccount) {
    EXPECT_EQ(Ask(0, EOpCode::RequestRegisterCmd, game::RequestRegisterCmd("kiwi", "secret1", "1.0")), "");
    // The login is tried from world 1, whose cache nothing has filled, so finding no account there
    // shows that the refused reply stored none.
    EXPECT_NE(Ask(1, EOpCode::RequestLoginCmd, game::RequestLoginCmd("kiwi", "wrong", "1.0", "u")), "");
    EXPECT_EQ(CachedAccount(1), "<none>");
}

TEST_F(AccountFlow, ALoggedInPlayersChatCarriesItsAccountAndAPlayerWithoutOneIsRefused) {
    // The fixture has no chat service, so the test makes its own. The clients below set only an
    // address, so this port has to match the default of ChatManager.
    auto transport = cluster.Network().Listen(5056);
    std::uint64_t chatNow = 1000;
    tumbleroo::server::chat::ChatServer chat(
        *transport, {.seed = 5}, [&] { return chatNow; }, [](engine::net::LogLevel, std::string_view) {});
    // Ties chat to the accounts of this game server, and must be in place before the clients
    // connect because it decides who is let in.
    chat.SetAuth(tumbleroo::server::ChatAuthOf(*gameServer));
    // The cluster's frames do not drive this chat server. Each poll moves its clock on by 20 ms
    // and services it, so waiting for chat has to go through this helper and not through RunUntil
    // directly.
    auto until = [&](const std::function<bool()>& done) {
        return cluster.RunUntil([&] {
            chatNow += 20;
            chat.Service();
            return done();
        });
    };
    EXPECT_EQ(Ask(0, EOpCode::RequestRegisterCmd, game::RequestRegisterCmd("kiwi", "secret1", "1.0")), "");
    EXPECT_EQ(Ask(0, EOpCode::RequestLoginCmd, game::RequestLoginCmd("kiwi", "secret1", "1.0", "u")), "");
    std::vector<game::ChatManager*> chats;
    for (std::size_t i = 0; i < 2; ++i)
        cluster.In(i, [&] {
            // Set before Connect, so that the chat client uses the in-memory network.
            engine::World::Current().Get<game::ChatTransport>().Factory = cluster.Network().Factory();
            auto& c = engine::GameObject::Create("Chat").AddComponent<game::ChatManager>();
            c.Address = "memory";
            chats.push_back(&c);
            c.Connect();
            return 0;
        });
    // Only world 0 has logged in. It must reach the public channel, while the connection of world
    // 1 must end as disconnected.
    ASSERT_TRUE(until([&] { return chats[0]->GetChannel("Public") != nullptr; }));
    ASSERT_TRUE(until([&] { return chats[1]->Client()->State() == engine::net::ChatState::Disconnected; }));

    std::vector<game::ChatData> heard;
    // Added before the message is published, so that its arrival cannot be missed. One call may
    // bring several messages, and each is decoded on its own.
    chats[0]->PushManager.Add([&](const std::string&, const std::vector<std::string>&,
                                  const std::vector<engine::net::Bytes>& messages) {
        for (const auto& m : messages) {
            game::ChatData d;
            EXPECT_TRUE(engine::proto::Decode(
                std::string_view(reinterpret_cast<const char*>(m.data()), m.size()), d));
            heard.push_back(d);
        }
    });
    const std::string sent =
        engine::proto::Encode(game::ChatData("kiwi", "kiwi", "avatar-1", "flag-1", "hi"));
    cluster.In(0, [&] {
        chats[0]->PublishMessage("Public", engine::net::Bytes(sent.begin(), sent.end()));
        return 0;
    });
    // World 0 is both sender and listener, so it waits for its own message to come back through
    // the service. The assertion stops the test before heard[0] is read from an empty list.
    ASSERT_TRUE(until([&] { return !heard.empty(); }));
    EXPECT_EQ(heard[0].Account, "kiwi");
    EXPECT_EQ(heard[0].Name, "kiwi");
    EXPECT_EQ(heard[0].Message, "hi");
}

}  // namespace
