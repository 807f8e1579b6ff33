#pragma once
// Players launching the client against the services of tumbleroo-server: in the test's process over
// the in-memory network or loopback ENet, on a virtual clock, or a server process of its own. Each client is
// a world that starts as the installed game does after its downloads: the first scene's persistent objects,
// then the login level. Its settings and its credential store live in a folder of its own, so killing a
// client and launching it again on the same folder is a restart of the game on the same device.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

// The harness first: it names ::server, which tumbleroo::server would hide inside tumbleroo::test.
#include "tests/src/net/NetTestSupport.h"
#include "tests/src/ui/lobby/LobbyServers.h"
#include "tests/support/net/NetCluster.h"
#include "tests/support/net/WallClock.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PlayerActions.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "src/boot/MainScript.h"
#include "src/core/CredentialStorage.h"
#include "src/core/SceneHelper.h"
#include "src/core/TimeHelper.h"
#include "src/net/NetworkManager.h"
#include "src/net/chat/ChatManager.h"
#include "src/records/rows/LevelGroups.h"
#include "src/records/rows/LevelSetup.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/framework/EmptyForLoadingWnd.h"
#include "src/ui/framework/LoadingWnd.h"
#include "src/ui/framework/MessageWnd.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/HeroChooseWnd.h"
#include "src/ui/lobby/InGameMainWnd.h"
#include "src/ui/lobby/LoginWnd.h"
#include "src/ui/lobby/MatchWnd.h"
#include "src/ui/lobby/NotificationWnd.h"
#include "src/ui/lobby/RegisterWnd.h"
#include "tests/support/TempDir.h"

namespace tumbleroo::test {

inline constexpr int kLogin = 2000;
inline constexpr int kLobby = 3000;
inline constexpr int kTeamLevel = 5001;
inline constexpr int kFreeForAllLevel = 4001;
inline constexpr int kGuideLevel = 8000;
inline constexpr int kPvELevel = 6001;

// Where the services the clients play against run.
enum class LobbyNet : std::uint8_t {
    Memory,    // in the test's process, on the in-memory network
    Loopback,  // in the test's process, on ENet over 127.0.0.1
    Process,   // a tumbleroo-server process on 127.0.0.1, at the options' ports, on the wall's clock
};

struct LobbyOptions {
    int teamSize = 2;                    // players of a full ranked team room
    std::string teamScene = "Tutorial";  // the scene of the ranked team level (a bounty level)
    std::string freeForAllScene = "Tutorial";
    // Logins and registrations the game server takes from one address in its window: every client
    // of the harness comes from the same one.
    std::size_t attemptsPerSource = 10;
    int teamLimitTime = 300;  // seconds of the ranked team level's clock
    LobbyNet net = LobbyNet::Memory;
    std::uint16_t realtimePort = 0, chatPort = 0;  // of the server process
};

class LobbyClients {
public:
    explicit LobbyClients(LobbyOptions options = {}) : mOptions(options) {
        if (options.net == LobbyNet::Process) return;
        mServers = std::make_unique<LobbyServers>(
            options.net == LobbyNet::Memory ? &mNet : nullptr, [this] { return mNowMs; },
            options.attemptsPerSource);
        mOptions.realtimePort = mServers->RealtimePort();
        mOptions.chatPort = mServers->ChatPort();
    }
    ~LobbyClients() { mClients.clear(); }

    // A player starts the game with its data in the folder named name (made on first use).
    engine::World& Launch(const std::string& name) {
        auto world = std::make_unique<engine::World>();
        world->CaptureLog(true);
        engine::World::Scope scope(*world);
        const std::filesystem::path data = mData.Path() / name;
        std::filesystem::create_directories(data);
        world->Get<engine::Random>().Seed(100 + mLaunches++);
        // The visible client's screen, as the windows are laid out; the headless default is smaller,
        // and on it the attack pad covers the move pad's centre.
        world->Get<engine::Screen>() = {1920, 1080};
        world->Get<engine::NetworkService>().UseTransport(Transport());
        world->Get<game::ChatTransport>().Factory = Transport();
        world->Emplace<engine::Settings>(data / "settings.json");
        game::CredentialStorage::Install(std::make_unique<engine::SealedFileCredentialStore>(data));
        world->Get<game::DeviceClock>().NowMilliseconds = [] { return LocalAfternoonMs(); };
        world->Get<game::TableBundle>().Find = Tables(mOptions);
        world->Get<engine::Resources>().Mount(TUMBLEROO_BUILT_CONTENT_DIR);
        auto scene = std::dynamic_pointer_cast<engine::SceneAsset>(
            world->Get<engine::Resources>().LoadScene("Startup", typeid(engine::SceneAsset)));
        EXPECT_TRUE(scene);
        for (const auto& node : scene->roots) engine::InstantiateNode(node, scene->source, nullptr);
        // The launch sequence's downloads are not part of these flows.
        game::MainScript::Instance()->enabled(false);
        const char* address = mOptions.net == LobbyNet::Memory ? "memory" : "127.0.0.1";
        game::NetworkManager::Instance()->Address = address;
        game::NetworkManager::Instance()->Port = mOptions.realtimePort;
        game::ChatManager::Instance()->Address = address;
        game::ChatManager::Instance()->Port = mOptions.chatPort;
        game::LoadingHelper::LoadScene(kLogin);
        engine::World& made = *world;
        mClients[name] = std::move(world);
        return made;
    }

    // The process dies: its world goes, and the service drops its connection as a dead link would
    // (a server process of its own sees the connection end).
    void Kill(const std::string& name) {
        engine::World& world = *mClients.at(name);
        std::string userId;
        {
            engine::World::Scope scope(world);
            userId = world.Get<engine::NetworkService>().Client().UserId();
        }
        if (mServers) {
            auto it = mServers->Book().connections.find(userId);
            if (it != mServers->Book().connections.end())
                mServers->Realtime().Kick(it->second, engine::net::DisconnectCause::ServerTimeout);
        }
        mClients.erase(name);
    }

    // One frame of every client and of the services.
    void Frame() {
        const std::uint64_t step = NextStepMs();
        mNowMs += step;
        mNet.Step();
        if (mServers) mServers->Service();
        for (auto& [name, world] : mClients) world->Step(step / 1000.0);
    }
    // Frames until pred holds, for at most maxSeconds of game time.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 30) {
        for (const double end = mNowMs + maxSeconds * 1000; mNowMs < end; Frame())
            if (pred()) return true;
        return pred();
    }
    void RunSeconds(double seconds) {
        for (const double end = mNowMs + seconds * 1000; mNowMs < end;) Frame();
    }

    template <class F>
    static auto In(engine::World& world, F&& fn) {
        engine::World::Scope scope(world);
        return fn();
    }
    // Nothing covers the screen: no loading screen, no loading veil.
    static bool Settled(engine::World& world) {
        return In(world, [] {
            auto* veil = game::Window<game::EmptyForLoadingWnd>::Instance();
            return !game::Window<game::LoadingWnd>::Exist() &&
                   !(veil && veil->gameObject().activeInHierarchy());
        });
    }
    // The player waits until nothing covers the screen, then taps the object at that path; false
    // when nothing there took the tap.
    bool Click(engine::World& world, const std::string& path) {
        Frame();  // what just opened has started by the time a finger gets there
        if (!RunUntil([&] { return Settled(world); }, 10)) return false;
        return In(world, [&] { return engine::ui::Click(world, path); });
    }
    bool Type(engine::World& world, const std::string& path, const std::string& text) {
        Frame();
        if (!RunUntil([&] { return Settled(world); }, 10)) return false;
        return In(world, [&] { return engine::ui::Type(world, path, text); });
    }
    template <class T>
    static bool Open(engine::World& world) {
        return In(world, [] {
            T* window = game::Window<T>::Instance();
            return window && window->gameObject().activeInHierarchy();
        });
    }
    static int Scene(engine::World& world) {
        return In(world, [] { return game::SceneHelper::CurrentScene().ID; });
    }
    // The level has loaded: its scene is current and the loader is done.
    static bool Loaded(engine::World& world, int level) {
        return Scene(world) == level && In(world, [] {
                   game::MainScript* main = game::MainScript::Instance();
                   return main && !main->gameObject().GetComponent<game::LoadingHelper>();
               });
    }
    static std::string TextAt(engine::World& world, const std::string& path) {
        return In(world, [&]() -> std::string {
            engine::GameObject* go = engine::ui::FindByPath(world, path);
            engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
            return text ? text->text : "<no text at " + path + ">";
        });
    }
    static std::string Setting(engine::World& world, const char* key) {
        return In(world, [&] { return world.Get<engine::Settings>().GetString(key, ""); });
    }
    static engine::net::RealtimeClient& Client(engine::World& world) {
        return world.Get<engine::NetworkService>().Client();
    }

    // From the start of the game to the login window: on the first start the notice comes first
    // and its close button leads on.
    bool ToLoginWindow(engine::World& world) {
        if (!RunUntil([&] { return Open<game::NotificationWnd>(world); })) return false;
        if (!Click(world, "NotificationWnd/Root/Image/ButtonClose")) {
            ADD_FAILURE() << "the notice's close button took no tap";
            return false;
        }
        return RunUntil([&] { return Open<game::LoginWnd>(world) && !Open<game::NotificationWnd>(world); });
    }
    // A new account of the player's choosing, through the registration window; true once the
    // tutorial it leads to has loaded.
    bool Register(engine::World& world, const std::string& account, const std::string& password) {
        if (!ToLoginWindow(world) || !Click(world, "LoginWnd/Root/ButtonRegister")) return false;
        if (!RunUntil([&] { return Open<game::RegisterWnd>(world) && !Open<game::LoginWnd>(world); }))
            return false;
        if (!Type(world, "RegisterWnd/Root/InputFieldUsername", account) ||
            !Type(world, "RegisterWnd/Root/InputFieldPassword", password) ||
            !Type(world, "RegisterWnd/Root/InputFieldConfirmPassword", password) ||
            !Click(world, "RegisterWnd/Root/ButtonRegister"))
            return false;
        return RunUntil([&] { return Loaded(world, kGuideLevel); });
    }
    // Quick registration: the message box shows the generated account; true once the tutorial the
    // confirmation leads to has loaded. The account shown goes to account.
    bool QuickRegister(engine::World& world, std::string& account) {
        if (!ToLoginWindow(world) || !Click(world, "LoginWnd/Root/ButtonQuickRegister")) return false;
        if (!RunUntil([&] { return Open<game::MessageWnd>(world); })) return false;
        account = Setting(world, "Username");
        const std::string shown = TextAt(world, "MessageWnd/Root/Image/TextContent");
        if (account.empty() || shown.find(account) == std::string::npos) return false;
        if (!Click(world, "MessageWnd/Root/Image/Grid/ButtonConfirm")) return false;
        return RunUntil([&] { return Loaded(world, kGuideLevel); });
    }
    // The login window as a returning player finds it: the remembered account filled in; one tap.
    bool LogInRemembered(engine::World& world) {
        if (!ToLoginWindow(world)) return false;
        Frame();
        return !InputText(world, "LoginWnd/Root/InputFieldUsername").empty() &&
               Click(world, "LoginWnd/Root/ButtonLogin");
    }
    static std::string InputText(engine::World& world, const std::string& path) {
        return In(world, [&]() -> std::string {
            engine::GameObject* go = engine::ui::FindByPath(world, path);
            engine::InputField* field = go ? go->GetComponent<engine::InputField>() : nullptr;
            return field ? field->text() : std::string();
        });
    }
    // In the lobby, ranked team matchmaking with the hero of the hero shop entry index: true once
    // the waiting window is open.
    bool StartTeamMatch(engine::World& world, int heroIndex) {
        if (!Click(world, "InGameMainWnd/Root/ButtonOnlineTeam") || !ChooseHero(world, heroIndex))
            return false;
        return RunUntil([&] { return Open<game::MatchWnd>(world) && Open<game::InGameMainWnd>(world); });
    }
    // In the lobby, the free-for-all mode with the hero of the hero shop entry index: true once
    // the level of the match it joined (or opened) has loaded.
    bool StartFreeForAll(engine::World& world, int heroIndex) {
        if (!Click(world, "InGameMainWnd/Root/ButtonOnlineTurbulence") || !ChooseHero(world, heroIndex))
            return false;
        return RunUntil([&] { return Loaded(world, kFreeForAllLevel); });
    }
    // The hero choice, once open: the player taps the hero of that shop entry.
    bool ChooseHero(engine::World& world, int heroIndex) {
        const std::string entry =
            "HeroChooseWnd/Root/ScrollView/Viewport/Content/" + std::to_string(heroIndex);
        if (!RunUntil([&] { return Open<game::HeroChooseWnd>(world) && Active(world, entry); })) return false;
        return Click(world, entry);
    }
    // A new player: registration, its tutorial, a restart of the game and the remembered login,
    // to the lobby's main menu. The world of the restarted game, or none when a step failed.
    engine::World* NewPlayerInLobby(const std::string& name) {
        if (!Register(Launch(name), name, name + "-secret")) return nullptr;
        Kill(name);
        engine::World& world = Launch(name);
        if (!LogInRemembered(world)) return nullptr;
        if (!RunUntil([&] { return Loaded(world, kLobby) && Open<game::InGameMainWnd>(world); }))
            return nullptr;
        return &world;
    }
    static bool Active(engine::World& world, const std::string& path) {
        return In(world, [&] {
            engine::GameObject* go = engine::ui::FindByPath(world, path);
            return go && go->activeInHierarchy();
        });
    }

    // The services in the test's process; none against a server process.
    LobbyServers* Servers() { return mServers.get(); }
    ::tumbleroo::server::realtime::RealtimeServer& Realtime() { return mServers->Realtime(); }
    std::uint64_t NowMs() const { return mNowMs; }
    // The game server's record of an account; none when it has no such account (or the game server
    // is a process of its own).
    const tumbleroo::server::Account* ServerAccount(const std::string& name) const {
        return mServers ? mServers->Game().Find(name) : nullptr;
    }

private:
    static constexpr std::uint64_t kFrameMs = 20, kMaxFrameMs = 200;

    // The game time of the next frame. Against a server process it is the wall time since the last
    // frame, as the client executable steps (waiting when the machine is faster than a frame, at most
    // kMaxFrameMs when it is slower): the process answers in wall time, and the clients' connection
    // timeouts and the level's clock (the server's) must not run ahead of it. In the test's own
    // process every frame is kFrameMs, stepped as fast as the machine can.
    std::uint64_t NextStepMs() {
        if (mOptions.net != LobbyNet::Process) return kFrameMs;
        std::uint64_t now = WallMs();
        if (!mLastWallMs) mLastWallMs = now - kFrameMs;
        if (now < mLastWallMs + kFrameMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(mLastWallMs + kFrameMs - now));
            now = WallMs();
        }
        const std::uint64_t step = std::min<std::uint64_t>(now - mLastWallMs, kMaxFrameMs);
        mLastWallMs = now;
        return step;
    }

    engine::net::TransportFactory Transport() {
        return mOptions.net == LobbyNet::Memory ? mNet.Factory() : engine::net::EnetFactory();
    }

    // 13:00 today on the device's own clock: inside the ranked team mode's daily hours.
    static std::int64_t LocalAfternoonMs() {
        std::time_t now = 1798372800;  // a fixed day
        std::tm local{};
        localtime_r(&now, &local);
        local.tm_hour = 13;
        local.tm_min = 0;
        local.tm_sec = 0;
        local.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
    }

    // The shipped tables, except that the ranked team mode draws one level, full at teamSize
    // players, and the free-for-all mode one level for six, each played on the scene the options
    // name (a small one unless a test plays the match); each result row of the team level has a
    // reward of its own; and one PvE level that the player cards show.
    static std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)> Tables(
        const LobbyOptions& options) {
        auto menu = [](int id, int type, const char* scene) {
            game::LevelSetup row;
            row.ID = id;
            row.Type = type;
            row.Scene = scene;
            row.Name = scene;
            return row;
        };
        game::LevelSetup team = menu(kTeamLevel, 5, options.teamScene.c_str());
        team.MaxPlayer = options.teamSize;
        team.LimitTime = options.teamLimitTime;
        team.RevivalTime = 5;
        team.WinReward = {{1, 1, 200}};
        team.LoseReward = {{1, 1, 50}};
        team.MvpReward = {{1, 1, 100}};
        team.KillerReward = {{1, 1, 80}};
        team.AssistsReward = {{1, 1, 60}};
        game::LevelSetup ffa = menu(kFreeForAllLevel, 4, options.freeForAllScene.c_str());
        ffa.MaxPlayer = 6;
        ffa.LimitTime = 300;
        ffa.RevivalTime = 5;
        game::LevelSetup guide = menu(kGuideLevel, 8, "Tutorial");
        guide.MaxPlayer = 1;
        game::LevelSetup forest = menu(kPvELevel, 8, "Battle_PvE_01");
        forest.Name = "森林入口";
        auto levels = PackedTable<game::LevelSetup>(
            {menu(kLogin, 2, "Login"), menu(kLobby, 3, "Main"), ffa, team, guide, forest});
        auto pools =
            PackedTable<game::RandomLevelSetup>({{1, "ffa", {kFreeForAllLevel}}, {2, "team", {kTeamLevel}}});
        return [levels, pools](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
            if (name == "LevelSetup") return levels;
            if (name == "RandomLevelSetup") return pools;
            auto shipped = engine::World::Current().Get<engine::Resources>().Load<engine::TextAsset>(name);
            if (!shipped) return std::nullopt;
            return shipped->bytes();
        };
    }

    LobbyOptions mOptions;
    std::uint64_t mNowMs = 1000;
    std::uint64_t mLastWallMs = 0;  // the wall's time of the last frame stepped by it
    int mLaunches = 0;
    TempDir mData{"clients"};
    engine::net::MemoryNetwork mNet;
    std::unique_ptr<LobbyServers> mServers;
    std::map<std::string, std::unique_ptr<engine::World>> mClients;
};

}  // namespace tumbleroo::test
