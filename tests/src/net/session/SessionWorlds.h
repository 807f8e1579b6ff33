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

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "server/chat/ChatServer.h"
#include "server/realtime/GameServerHandler.h"
#include "src/boot/MainScript.h"
#include "src/core/SceneHelper.h"
#include "src/modes/GameLevel.h"
#include "src/modes/LoginLevel.h"
#include "src/modes/MainLevel.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/net/chat/ChatManager.h"
#include "src/records/AccountRequests.h"
#include "src/records/OpCode.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/LevelGroups.h"
#include "src/records/rows/LevelSetup.h"
#include "src/scene/GlobalScript.h"
#include "src/ui/framework/EmptyForLoadingWnd.h"
#include "src/ui/framework/ErrorWnd.h"
#include "src/ui/framework/MessageTipWnd.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/MatchWnd.h"
#include "src/ui/lobby/ReconnectionWnd.h"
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

inline game::LevelSetup Menu(int id, int type, const std::string& scene) {
    game::LevelSetup row = Level(id, type, 0, 0);
    row.Scene = scene;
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
class SessionGameServer : public tumbleroo::server::realtime::GameServerHandler {
public:
    struct Received {
        std::uint8_t code;
        std::string userId;
        engine::net::ParamTable params;
    };
    explicit SessionGameServer(tumbleroo::server::realtime::RealtimeServer& server) : mServer(server) {
        mServer.SetGameServerHandler(this);
    }
    ~SessionGameServer() override { mServer.SetGameServerHandler(nullptr); }

    void OnOperation(tumbleroo::server::realtime::RealtimeServer& server, const tumbleroo::server::realtime::OperationContext& ctx,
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
    tumbleroo::server::realtime::RealtimeServer& mServer;
};

// What one world's player sees of the session: the veil, the error boxes and tips, the levels the
// session loaded, the reconnection window. A watcher on a kept object reads the real windows at the
// end of every frame; the veil is read when asked.
struct FakeUi {
    engine::World* world = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> tips;
    std::vector<int> scenes;
    int veilStarts = 0;
    int reconnectionWnds = 0;

    bool VeilMade() const {
        engine::World::Scope scope(*world);
        return game::Window<game::EmptyForLoadingWnd>::Exist();
    }
    bool Veil() const {
        engine::World::Scope scope(*world);
        auto* veil = game::Window<game::EmptyForLoadingWnd>::Instance();
        return veil && veil->gameObject().activeSelf();
    }
    // Confirms the open error box, as the player would.
    void ConfirmLast() {
        engine::World::Scope scope(*world);
        auto* box = game::Window<game::ErrorWnd>::Instance();
        ASSERT_TRUE(box);
        box->OnClickButtonConfirm();
    }
    // Makes the level object of that level's kind, as the scene loader would: 2000 the login level,
    // 3000 the lobby, anything else a battle. The level of the previous call goes.
    void SetLevel(int id) {
        engine::World::Scope scope(*world);
        if (auto* old = engine::GameObject::Find("Level")) world->Destroy(old);
        auto& level = engine::GameObject::Create("Level");
        if (id == 2000)
            level.AddComponent<game::LoginLevel>();
        else if (id == 3000)
            level.AddComponent<game::MainLevel>();
        else
            level.AddComponent<game::GameLevel>();
    }
    void OpenMatchWnd() { Open<game::MatchWnd>(); }
    bool MatchWnd() const {
        engine::World::Scope scope(*world);
        return game::Window<game::MatchWnd>::Exist();
    }
    void CloseMatchWnd() {
        engine::World::Scope scope(*world);
        game::Window<game::MatchWnd>::Close();
    }

private:
    template <class T>
    void Open() {
        engine::World::Scope scope(*world);
        Opening(game::Window<T>::Open());
    }
    template <class T>
    static engine::FireAndForget Opening(engine::Task<T*> task) {
        co_await task;
    }
};

class UiWatcher : public engine::Behaviour {
public:
    FakeUi* ui = nullptr;
    void LateUpdate() override {
        const bool veil = ui->Veil();
        if (veil && !mVeil) ++ui->veilStarts;
        mVeil = veil;
        Watch<game::ErrorWnd>(mError, "TextContent", ui->errors);
        Watch<game::MessageTipWnd>(mTip, "TextName", ui->tips);
        const int scene = game::SceneHelper::CurrentScene().ID;
        if (scene != mScene && scene != 0) ui->scenes.push_back(scene);
        mScene = scene;
        auto* reconnection = game::Window<game::ReconnectionWnd>::Instance();
        if (reconnection && reconnection != mReconnection.Get()) ++ui->reconnectionWnds;
        mReconnection = engine::Ref<game::ReconnectionWnd>(reconnection);
    }

private:
    struct Seen {
        engine::Ref<game::BaseWindow> window;
        std::string text;
    };
    // A new box, or a new text in the same box, is one more message.
    template <class T>
    static void Watch(Seen& seen, const char* textObject, std::vector<std::string>& out) {
        T* window = game::Window<T>::Instance();
        if (!window) return;
        std::string text;
        for (auto* t : window->gameObject().template GetComponentsInChildren<engine::Text>(true))
            if (t->gameObject().name() == textObject) text = t->text;
        if (window == seen.window.Get() && text == seen.text) return;
        seen.window = engine::Ref<game::BaseWindow>(window);
        seen.text = text;
        if (!text.empty()) out.push_back(text);
    }
    bool mVeil = false;
    int mScene = 0;
    Seen mError, mTip;
    engine::Ref<game::ReconnectionWnd> mReconnection;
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
            mChat = std::make_unique<tumbleroo::server::chat::ChatServer>(
                *mChatTransport, tumbleroo::server::chat::ChatSettings{.seed = 5}, [this] { return mNowMs; });
        }
        for (std::size_t i = 0; i < options.worlds; ++i) {
            ui.push_back(std::make_unique<FakeUi>());
            cluster.World(i).Get<engine::Random>().Seed(100 + i);
            cluster.In(i, [&] {
                InstallTables(options.turbulenceLimit);
                MakeClientUi(*ui[i]);
                ui[i]->SetLevel(3000);  // the lobby, until a test says otherwise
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
        // The veil's window is made once, a frame or two after it was first asked for.
        RunUntil([&] {
            for (auto& fake : ui)
                if (!fake->VeilMade()) return false;
            return true;
        });
    }

    // The built content, the UI root of the first scene, a bootstrap object for the scene loader (its
    // launch sequence stays off: these worlds fetch no configuration) and the veil made once, so that
    // showing and hiding it takes effect at once.
    void MakeClientUi(FakeUi& fake) {
        engine::World& world = engine::World::Current();
        fake.world = &world;
        world.Get<engine::Resources>().Mount(TUMBLEROO_BUILT_CONTENT_DIR);
        auto scene = std::dynamic_pointer_cast<engine::SceneAsset>(
            world.Get<engine::Resources>().LoadScene("Startup", typeid(engine::SceneAsset)));
        ASSERT_TRUE(scene);
        for (const auto& node : scene->roots)
            if (node.name == "WindowRoot") engine::InstantiateNode(node, scene->source, nullptr);
        engine::GameObject::Create("MainScript").AddComponent<game::MainScript>().enabled(false);
        auto& watcher = engine::GameObject::Create("UiWatcher");
        world.DontDestroyOnLoad(watcher);
        watcher.AddComponent<UiWatcher>().ui = &fake;
        game::GlobalScript::ShowLoadingEnd();
    }

    static ClusterOptions Cluster(const SessionOptions& options) {
        ClusterOptions c;
        c.realtime.timeOffsetMs = options.timeOffsetMs;
        return c;
    }

    static void InstallTables(int turbulenceLimit) {
        auto levels = PackedTable<game::LevelSetup>(
            {Level(kGuide, 8, 1, 0), Level(kTurbulence, 4, 4, turbulenceLimit), Level(kTeam, 5, 4, 300),
             Level(kCoop, 8, 2, 300), Menu(2000, 2, "Login"), Menu(3000, 3, "Main")});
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
        Ui(i).SetLevel(level);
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
    std::unique_ptr<tumbleroo::server::chat::ChatServer> mChat;
    std::vector<game::NetworkManager*> sessions;
    std::vector<game::ChatManager*> chats;
};

}  // namespace tumbleroo::test
