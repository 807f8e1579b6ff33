// [road][e2e] The team road against a tumbleroo-server process on free loopback ports, the two client
// worlds in the test's process so that they still tap by path; then the server stops and starts
// again on the same data folder: both accounts log in again and find the gold of the road, and the
// store holds the one report of each.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/src/road/TeamRoad.h"

#include "server/game/AccountStore.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tumbleroo::test;
using namespace tumbleroo::test::road;

// Seconds of the team match. Its clock is the server's, so the match takes this much wall time; the
// fight, the warm-up (20 s), the walk into reach, the death and the revive take about 50 s of it,
// more on a loaded machine.
constexpr int kLimitTime = 65;

// tumbleroo-server on the built content, with its data in one folder and its log in another.
class ServerProcess {
public:
    explicit ServerProcess(const TempDir& dir) : mDir(dir) {}
    ~ServerProcess() {
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            WaitExit(mPid);
        }
    }

    // True once it listens (it says so when every port is bound).
    bool Start() {
        mLog = mDir / ("server-" + std::to_string(++mStarts) + ".log");
        mPid = Spawn(
            {TUMBLEROO_BINARY_DIR "/server/app/tumbleroo-server", "--content", TUMBLEROO_BUILT_CONTENT_DIR,
             "--http-port", "0", "--realtime-port", std::to_string(realtime), "--chat-port",
             std::to_string(chat), "--data", (mDir / "data").string()},
            mLog.string());
        for (int i = 0; i < 200 && mPid > 0; ++i) {
            if (ReadLog(mLog).find("tumbleroo-server: http") != std::string::npos) return true;
            if (::waitpid(mPid, nullptr, WNOHANG) == mPid) mPid = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // SIGTERM, as an operator stops it; its exit code (-1 when it does not end within 10 s).
    int Stop() {
        if (mPid <= 0) return -1;
        ::kill(mPid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    std::string Log() const { return ReadLog(mLog); }

    const std::uint16_t realtime = FreePort(SOCK_DGRAM), chat = FreePort(SOCK_DGRAM);

private:
    const TempDir& mDir;
    std::filesystem::path mLog;
    pid_t mPid = -1;
    int mStarts = 0;
};

TEST(MainRoadProcess, TheTeamRoadAgainstTheServerProcessOutlivesARestartOfIt) {
    TempDir dir;
    ServerProcess server(dir);
    ASSERT_TRUE(server.Start()) << server.Log();
    LobbyClients c({.teamScene = "Battle_Bounty_01",
                    .teamLimitTime = kLimitTime,
                    .net = LobbyNet::Process,
                    .realtimePort = server.realtime,
                    .chatPort = server.chat});
    TeamRoadEnd end;
    PlayTeamRoad(c, kLimitTime, end);
    ASSERT_FALSE(HasFatalFailure()) << server.Log();

    for (const std::string& name : end.names) c.Kill(name);
    ASSERT_EQ(server.Stop(), 0) << Step("the server's stop") << "\n" << server.Log();
    ASSERT_TRUE(server.Start()) << Step("the server's second start") << "\n" << server.Log();
    for (std::size_t i = 0; i < end.names.size(); ++i) {
        engine::World& world = c.Launch(end.names[i]);
        ASSERT_TRUE(c.LogInRemembered(world) && c.RunUntil([&] {
            return LobbyClients::Loaded(world, kLobby) && LobbyClients::Open<game::InGameMainWnd>(world);
        })) << Step("the login after the server's restart")
            << " of " << end.names[i];
        EXPECT_EQ(CachedGold(world), end.gold[i])
            << Step("the reward after the server's restart") << " of " << end.names[i];
        c.Kill(end.names[i]);
    }
    ASSERT_EQ(server.Stop(), 0) << server.Log();

    std::string error;
    auto store = tumbleroo::server::AccountStore::Open(dir / "data" / "accounts.sqlite", error);
    ASSERT_TRUE(store) << error;
    std::vector<tumbleroo::server::Account> accounts;
    std::vector<std::string> skipped;
    ASSERT_TRUE(store->LoadAll(accounts, skipped, error)) << error;
    for (std::size_t i = 0; i < end.names.size(); ++i) {
        auto it = std::find_if(accounts.begin(), accounts.end(),
                               [&](const auto& a) { return a.Name == end.names[i]; });
        ASSERT_NE(it, accounts.end()) << Step("the account in the store") << " of " << end.names[i];
        EXPECT_EQ(it->Battles, 1) << Step("the report in the store") << " of " << end.names[i];
        EXPECT_EQ(it->Data->Attrib->Gold, end.gold[i])
            << Step("the reward in the store") << " of " << end.names[i];
    }
}

}  // namespace
