#pragma once
// Several client worlds, each with the session and chat components on its bootstrap object, the
// level tables of the matchmaking tests, and a record of what the session asked of the user
// interface. They play against the in-process realtime and chat services and a small game server
// that answers the session's requests 3 and 13 and remembers which connection sent what.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "server/chat/ChatServer.h"
#include "server/realtime/GameServerHandler.h"
#include "src/data/LevelGroups.h"
#include "src/data/LevelSetup.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/net/chat/ChatManager.h"
#include "src/net/records/AccountRequests.h"
#include "src/net/records/OpCode.h"
#include "src/net/records/PlayerData.h"
#include "src/net/session/SessionHooks.h"
#include "tests/src/net/NetTestSupport.h"
#include "tests/support/net/WorldCluster.h"

namespace tumbleroo::test {

inline constexpr int kGuide = 8000;
inline constexpr int kTurbulence = 4001;
inline constexpr int kTeam = 5001;
inline constexpr int kCoop = 8101;
inline constexpr std::uint8_t kJoinGame = static_cast<std::uint8_t>(game::EOpCode::RequestJointGameCmd);
inline constexpr std::uint8_t kReconnect = static_cast<std::uint8_t>(game::EOpCode::RequestReconnectionCmd);

inline game::LevelSetup Level(int id, int type, int maxPlayer, int limitTime) {
    game::LevelSetup row;
    row.ID = id;
    row.Type = type;
    row.MaxPlayer = maxPlayer;
    row.LimitTime = limitTime;
    row.Name = "level" + std::to_string(id);
    return row;
}

inline game::PlayerData AccountOf(const std::string& account) {
    game::PlayerData data;
    data.Account = account;
    data.Attrib->Name = account + "-name";
    return data;
}

// The game server's side of the session: 13 succeeds; 3 answers with the account it names, or
// with reconnectError when set. It keeps the connection of every user id it heard from.
class SessionGameServer : public server::realtime::GameServerHandler {
public:
    struct Received {
        std::uint8_t code;
        std::string userId;
        engine::net::ParamTable params;
    };
    explicit SessionGameServer(server::realtime::RealtimeServer& server) : mServer(server) {
        mServer.SetGameServerHandler(this);
    }
    ~SessionGameServer() override { mServer.SetGameServerHandler(nullptr); }

    void OnOperation(server::realtime::RealtimeServer& server, const server::realtime::OperationContext& ctx,
                     std::uint8_t code, const engine::net::ParamTable& params) override {
        received.push_back({code, ctx.userId, params});
        connections[ctx.userId] = ctx.connection;
        engine::net::OperationResponse reply;
        if (code == kReconnect) {
            ReceivedOperation op{code, params};
            auto request = op.Record<game::RequestReconnectionCmd>();
            reply = ReplyWith(code, AccountOf(request ? request->Account : ""));
            reply.debugMessage = reconnectError;
        }
        reply.code = code;
        server.SendOperationResponse(ctx.connection, reply);
    }
    std::size_t Count(std::uint8_t code, const std::string& userId = {}) const {
        std::size_t n = 0;
        for (const auto& r : received) n += r.code == code && (userId.empty() || r.userId == userId);
        return n;
    }

    std::vector<Received> received;
    std::map<std::string, engine::net::ConnectionId> connections;
    std::string reconnectError;

private:
    server::realtime::RealtimeServer& mServer;
};

// What the session asked of one world's user interface, and the scene state the hooks report.
struct FakeUi {
    bool veil = false;
    int veilStarts = 0;
    std::vector<std::string> errors;
    std::vector<std::function<void()>> confirms;  // one per error box (maybe empty)
    std::vector<std::string> tips;
    std::vector<int> scenes;
    int level = 3000;  // the running level's id: 2000 login, 3000 lobby, anything else a battle
    bool matchWnd = false;
    bool roomWnd = false;
    int reconnectionWnds = 0;
    std::function<void()> loginStart;
    std::string roomCode;  // what GenerateRandomCode gives; empty: the session's own draw

    void Install(game::SessionHooks& hooks) {
        hooks.ShowLoadingStart = [this] {
            veil = true;
            ++veilStarts;
        };
        hooks.ShowLoadingEnd = [this] { veil = false; };
        hooks.SetError = [this](const std::string& text, std::function<void()> confirm) {
            errors.push_back(text);
            confirms.push_back(std::move(confirm));
        };
        hooks.SetTip = [this](const std::string& text) { tips.push_back(text); };
        hooks.LoadScene = [this](int id) {
            scenes.push_back(id);
            level = id;
        };
        hooks.InLoginLevel = [this] { return level == 2000; };
        hooks.InMainLevel = [this] { return level == 3000; };
        hooks.InGameLevel = [this] { return level != 2000 && level != 3000; };
        hooks.MatchWndExists = [this] { return matchWnd; };
        hooks.RoomWndExists = [this] { return roomWnd; };
        hooks.OpenReconnectionWnd = [this] { ++reconnectionWnds; };
        hooks.SetLoginStartHandler = [this](std::function<void()> handler) {
            loginStart = std::move(handler);
        };
        hooks.GenerateRandomCode = [this](int length) {
            if (!roomCode.empty()) return roomCode;
            return std::string(static_cast<std::size_t>(length), '7');
        };
    }
    // Confirms the last error box, as the player would.
    void ConfirmLast() {
        ASSERT_FALSE(confirms.empty());
        auto confirm = confirms.back();
        if (confirm) confirm();
    }
};

struct SessionOptions {
    std::size_t worlds = 2;
    int turbulenceLimit = 180;
    std::uint32_t timeOffsetMs = 0;
    bool chat = false;
};

class SessionWorlds {
public:
    explicit SessionWorlds(SessionOptions options = {})
        : mOptions(options), cluster(options.worlds, Cluster(options)), server(cluster.Server()) {
        if (options.chat) {
            mChatTransport = cluster.Network().Listen(5056);
            mChat = std::make_unique<server::chat::ChatServer>(
                *mChatTransport, server::chat::ChatSettings{.seed = 5}, [this] { return mNowMs; });
        }
        for (std::size_t i = 0; i < options.worlds; ++i) {
            ui.push_back(std::make_unique<FakeUi>());
            cluster.World(i).Get<engine::Random>().Seed(100 + i);
            cluster.In(i, [&] {
                InstallTables(options.turbulenceLimit);
                ui[i]->Install(engine::World::Current().Get<game::SessionHooks>());
                engine::World::Current().Get<game::ChatTransport>().Factory = cluster.Network().Factory();
                auto& boot = engine::GameObject::Create("Bootstrap");
                auto& session = boot.AddComponent<game::NetworkManager>();
                session.Address = "memory";
                session.Port = 5055;
                sessions.push_back(&session);
                if (options.chat) {
                    auto& chat = boot.AddComponent<game::ChatManager>();
                    chat.Address = "memory";
                    chat.Port = 5056;
                    chats.push_back(&chat);
                }
                return 0;
            });
        }
    }

    static ClusterOptions Cluster(const SessionOptions& options) {
        ClusterOptions c;
        c.realtime.timeOffsetMs = options.timeOffsetMs;
        return c;
    }

    static void InstallTables(int turbulenceLimit) {
        auto levels =
            PackedTable<game::LevelSetup>({Level(kGuide, 8, 1, 0), Level(kTurbulence, 4, 4, turbulenceLimit),
                                           Level(kTeam, 5, 4, 300), Level(kCoop, 8, 2, 300)});
        game::RandomLevelSetup ffa{1, "ffa", {kTurbulence}};
        game::RandomLevelSetup team{2, "team", {kTeam}};
        auto pools = PackedTable<game::RandomLevelSetup>({ffa, team});
        engine::World::Current().Get<game::TableBundle>().Find =
            [levels, pools](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
            if (name == "LevelSetup") return levels;
            if (name == "RandomLevelSetup") return pools;
            return std::nullopt;
        };
    }

    void Frame() {
        cluster.Frame();
        mNowMs += 20;
        if (mChat) mChat->Service();
    }
    bool RunUntil(const std::function<bool()>& pred, std::size_t maxFrames = 500) {
        for (std::size_t i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    void RunFrames(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) Frame();
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<std::size_t>(seconds * 50)); }

    template <class F>
    auto In(std::size_t i, F&& fn) {
        return cluster.In(i, std::forward<F>(fn));
    }
    game::NetworkManager& Session(std::size_t i) { return *sessions.at(i); }
    engine::net::RealtimeClient& Client(std::size_t i) { return cluster.Client(i); }
    FakeUi& Ui(std::size_t i) { return *ui.at(i); }
    engine::Settings& Settings(std::size_t i) { return cluster.World(i).Get<engine::Settings>(); }
    bool Logged(std::size_t i, const std::string& needle) {
        return CountLines(cluster.World(i).CapturedLog(), needle) > 0;
    }

    // The account is cached and the player is in the lobby scene, connected and in "LobbyIO".
    bool Enter(std::size_t i, int level = 3000) {
        Ui(i).level = level;
        In(i, [&] {
            game::PlayerDataManager::Instance().OnPlayerData(
                std::make_shared<game::PlayerData>(AccountOf("p" + std::to_string(i))));
            Session(i).Connect();
            return 0;
        });
        return RunUntil([&] { return In(i, [] { return game::NetworkManager::IsInLobby(); }); });
    }
    bool EnterAll() {
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            if (!Enter(i)) return false;
        return true;
    }
    bool InRoom(std::size_t i) { return Client(i).InRoom(); }
    const engine::net::Room& Room(std::size_t i) { return *Client(i).CurrentRoom(); }
    std::optional<std::int32_t> RoomInt(std::size_t i, const std::string& key) {
        const auto* room = Client(i).CurrentRoom();
        if (!room) return std::nullopt;
        auto it = room->properties.find(key);
        if (it == room->properties.end() || !it->second.Get<std::int32_t>()) return std::nullopt;
        return *it->second.Get<std::int32_t>();
    }
    // Cuts world i's connection at the service, as a dead link would end it.
    void Drop(std::size_t i) {
        // The game server learns the connection from the session's first request (13).
        ASSERT_TRUE(RunUntil([&] { return server.connections.count(Client(i).UserId()) > 0; }));
        cluster.Server().Kick(server.connections.at(Client(i).UserId()),
                              engine::net::DisconnectCause::ServerTimeout);
    }

    // Declared so that the worlds go before the records their hooks write into, and the chat
    // service before its transport.
    SessionOptions mOptions;
    std::uint64_t mNowMs = 1000;
    std::vector<std::unique_ptr<FakeUi>> ui;
    WorldCluster cluster;
    std::unique_ptr<engine::net::ServerTransport> mChatTransport;
    SessionGameServer server;
    std::unique_ptr<server::chat::ChatServer> mChat;
    std::vector<game::NetworkManager*> sessions;
    std::vector<game::ChatManager*> chats;
};

}  // namespace tumbleroo::test
