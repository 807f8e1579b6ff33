// [server][app] tumbleroo-server as a process on loopback: configuration, a bundle with its CRC, a
// realtime client that registers and logs in, a clean stop on SIGTERM, nothing acknowledged lost to
// kill -9, and no start on a data directory that takes no file.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/compress/Zlib.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/RealtimeClient.h"
#include "engine/proto/Codec.h"
#include "src/records/Records.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/NetCluster.h"
#include "tools/content/bundles/ServerBundles.h"
#include "tools/content/tables/TableBuilder.h"

namespace tumbleroo::test {
namespace {

TEST(ServerProcess, ServesConfigBundlesAndLoginThenStopsOnSigterm) {
    TempDir dir;
    content::BuildReport report;
    const std::filesystem::path src = TUMBLEROO_SOURCE_DIR "/content";
    // Both builds add to the same report, so one check afterwards covers them.
    content::BuildTables(src / "tables", dir / "content/resources", report);
    content::BuildServerBundles(src, dir / "content", report);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();

    // HTTP runs over TCP and the other two services over UDP, hence the two socket types. The
    // ports are picked before the start because they go on the command line and the HTTP port is
    // expected in the bundle URLs.
    const uint16_t http = FreePort(SOCK_STREAM), realtime = FreePort(SOCK_DGRAM), chat = FreePort(SOCK_DGRAM);
    const std::string exe = TUMBLEROO_BINARY_DIR "/server/app/tumbleroo-server";
    const std::string contentDir = (dir / "content").string(), data = (dir / "data").string();
    pid_t pid = Spawn({exe, "--content", contentDir, "--http-port", std::to_string(http), "--realtime-port",
                       std::to_string(realtime), "--chat-port", std::to_string(chat), "--data", data});
    ASSERT_GE(pid, 0);

    httplib::Client web("127.0.0.1", http);
    auto config = web.Get("/server/server.json");
    // The server needs time to open its port. A refused connection gives an empty result and is
    // tried again every 100 ms, up to 100 times. Any HTTP answer ends the loop, and its status is
    // checked separately.
    for (int i = 0; i < 100 && !config; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        config = web.Get("/server/server.json");
    }
    ASSERT_TRUE(config) << "the server did not answer over HTTP";
    ASSERT_EQ(config->status, 200);
    auto doc = nlohmann::json::parse(config->body);
    EXPECT_TRUE(doc["Notification"].contains("Title"));
    for (const char* name : {"Action", "Table"}) {
        std::string url = doc[name]["File"];
        EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(http) + "/bundle/" + name);
        // The client fetches File with "bundle" replaced by "bundle/android".
        auto path = url.substr(url.find("/bundle/"));
        // The 7 is the length of "/bundle", so "/bundle/Action" becomes "/bundle/android/Action".
        path.replace(0, 7, "/bundle/android");
        auto bundle = web.Get(path);
        ASSERT_TRUE(bundle && bundle->status == 200) << path;
        // The checksum is taken over the body exactly as received, so the configuration must
        // describe the same file that this path serves.
        EXPECT_EQ(engine::compress::Crc32(bundle->body), doc[name]["Crc"].get<uint32_t>()) << name;
    }
    // A path that climbs up with ".." must be answered with 404 and not with a file.
    EXPECT_EQ(web.Get("/bundle/android/../server.json")->status, 404);

    // Declared before the client, which keeps a pointer to it, so the listener is destroyed after
    // the client.
    RecordingListener events;
    engine::net::ClientConfig cfg;
    cfg.transport = engine::net::EnetFactory();
    cfg.log = [](engine::net::LogLevel, std::string_view) {};
    engine::net::RealtimeClient client(cfg);
    client.SetListener(&events);
    ASSERT_TRUE(client.Connect("127.0.0.1", realtime, "", "1.0"));
    // The client is driven by hand: each round calls Service and SendOutgoing and then sleeps 10
    // ms, so 500 rounds wait about 5 seconds. The final pred() lets a condition met in the last
    // round count.
    auto pump = [&](auto pred) {
        for (int i = 0; i < 500 && !pred(); ++i) {
            client.Service();
            client.SendOutgoing();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pred();
    };
    ASSERT_TRUE(pump([&] { return client.State() == engine::net::ClientState::ConnectedToMaster; }));
    // The record travels encoded in parameter 1. The number of responses is noted before sending,
    // so the reply is the first one after it; this works as long as requests are sent one at a
    // time. On a timeout an empty response is returned, and the failed expectation has already
    // marked the test.
    auto send = [&](game::EOpCode code, const auto& record) {
        const size_t before = events.responses.size();
        const std::string bytes = engine::proto::Encode(record);
        engine::net::ParamTable params{{0, std::string()},
                                       {1, engine::net::Bytes(bytes.begin(), bytes.end())}};
        EXPECT_TRUE(client.OpCustom(static_cast<uint8_t>(code), params));
        EXPECT_TRUE(pump([&] { return events.responses.size() > before; }));
        return events.responses.size() > before ? events.responses[before] : engine::net::OperationResponse{};
    };
    game::RequestRegisterCmd reg;
    reg.Account = "player1";
    reg.Password = "12345";
    EXPECT_EQ(send(game::EOpCode::RequestRegisterCmd, reg).debugMessage, "");
    game::RequestLoginCmd login;
    login.Account = "player1";
    login.Password = "12345";
    auto reply = send(game::EOpCode::RequestLoginCmd, login);
    EXPECT_EQ(reply.debugMessage, "");
    EXPECT_TRUE(reply.parameters.count(1));
    client.DisconnectImmediately();

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(WIFEXITED(status)) << "the server did not stop on SIGTERM";
    // Exit code 0 shows that the server handled the signal and returned by itself. A process ended
    // by the signal would not satisfy WIFEXITED.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The test only passes the data path on and does not create the directory, so the server has
    // to do that.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "accounts.sqlite"));
}

// The server as a process with its content and data directory, and one realtime client of it.
class ServerRun {
public:
    // Keeps a reference to the directory, so the TempDir has to be declared before the ServerRun
    // and outlive it.
    explicit ServerRun(const TempDir& dir) : mDir(dir) {
        content::BuildReport report;
        const std::filesystem::path src = TUMBLEROO_SOURCE_DIR "/content";
        content::BuildTables(src / "tables", dir / "content/resources", report);
        content::BuildServerBundles(src, dir / "content", report);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // build is reported and the test goes on.
        EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    }
    ~ServerRun() {
        // Stops a server that is still running when a test ends, also after a failed ASSERT. The
        // check on mPid matters, because kill with -1 would signal every process the test is
        // allowed to reach.
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            WaitExit(mPid);
        }
    }

    // Has a side effect: each call picks a new realtime port and stores it for Connect. The chat
    // port is not kept because no client here connects to it.
    std::vector<std::string> Args(const std::string& data) {
        mRealtime = FreePort(SOCK_DGRAM);
        return {TUMBLEROO_BINARY_DIR "/server/app/tumbleroo-server",
                "--content",
                (mDir / "content").string(),
                "--http-port",
                "0",
                "--realtime-port",
                std::to_string(mRealtime),
                "--chat-port",
                std::to_string(FreePort(SOCK_DGRAM)),
                "--data",
                data};
    }
    // Overwrites mPid, so a server that is still running has to be ended with Kill first. A
    // restart uses a new realtime port but may be given the same data directory.
    void Start(const std::string& data) { mPid = Spawn(Args(data), (mDir / "server.log").string()); }
    int Kill(int signal) {
        ::kill(mPid, signal);
        // Waiting here means that the old process is gone before the caller starts another one on
        // the same data. A process ended by a signal gives 128 plus the signal's number.
        const int code = WaitExit(mPid);
        // Tells the destructor that there is nothing left to stop.
        mPid = -1;
        return code;
    }

    // Connects a fresh client (retrying while the server starts).
    bool Connect() {
        mClient.reset();
        engine::net::ClientConfig cfg;
        cfg.transport = engine::net::EnetFactory();
        cfg.log = [](engine::net::LogLevel, std::string_view) {};
        // Each attempt gets a new client and about one second (100 rounds of 10 ms) to reach the
        // master state, so a server that does not answer costs about 20 seconds before false is
        // returned.
        for (int attempt = 0; attempt < 20; ++attempt) {
            mClient = std::make_unique<engine::net::RealtimeClient>(cfg);
            mClient->SetListener(&mEvents);
            if (mClient->Connect("127.0.0.1", mRealtime, "", "1.0") &&
                Pump([&] { return mClient->State() == engine::net::ClientState::ConnectedToMaster; }, 100))
                return true;
        }
        return false;
    }
    template <class T>
    engine::net::OperationResponse Send(game::EOpCode code, const T& record) {
        // mEvents is kept across reconnects and may already hold replies from an earlier client,
        // so the new reply is found by its position and not taken from the front.
        const size_t before = mEvents.responses.size();
        const std::string bytes = engine::proto::Encode(record);
        engine::net::ParamTable params{{0, std::string()},
                                       {1, engine::net::Bytes(bytes.begin(), bytes.end())}};
        EXPECT_TRUE(mClient->OpCustom(static_cast<uint8_t>(code), params));
        // Waits up to about 10 seconds for the reply.
        EXPECT_TRUE(Pump([&] { return mEvents.responses.size() > before; }, 1000));
        return mEvents.responses.size() > before ? mEvents.responses[before]
                                                 : engine::net::OperationResponse{};
    }

private:
    template <class P>
    bool Pump(P pred, int rounds) {
        // The condition is tested before each round, so the client is not serviced at all if it
        // already holds.
        for (int i = 0; i < rounds && !pred(); ++i) {
            mClient->Service();
            mClient->SendOutgoing();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pred();
    }

    const TempDir& mDir;
    pid_t mPid = -1;
    uint16_t mRealtime = 0;
    // Must stay above mClient: members are destroyed in reverse order, and the client holds a
    // pointer to this listener.
    RecordingListener mEvents;
    std::unique_ptr<engine::net::RealtimeClient> mClient;
};

TEST(ServerProcess, KillNineRightAfterAnAcknowledgedChangeLosesNothing) {
    TempDir dir;
    ServerRun server(dir);
    const std::string data = (dir / "data").string();
    server.Start(data);
    ASSERT_TRUE(server.Connect());
    game::RequestRegisterCmd reg;
    reg.Account = "player1";
    reg.Password = "12345";
    ASSERT_EQ(server.Send(game::EOpCode::RequestRegisterCmd, reg).debugMessage, "");
    // The request names no account and no login was sent, so it relies on the registration having
    // tied this connection to player1.
    game::RequestUpdatePlayerNameCmd rename;
    rename.Name = "renamed";
    ASSERT_EQ(server.Send(game::EOpCode::RequestUpdatePlayerNameCmd, rename).debugMessage, "");
    // The kill follows the acknowledgement with no wait between them, so the new name must already
    // be stored when the reply is sent. SIGKILL gives the process no chance to write anything
    // more; 128 + 9 = 137 confirms that it ended this way.
    EXPECT_EQ(server.Kill(SIGKILL), 128 + SIGKILL);

    // The same data directory is used again, so whatever the login returns was read back from
    // disk.
    server.Start(data);
    ASSERT_TRUE(server.Connect());
    game::RequestLoginCmd login;
    login.Account = "player1";
    login.Password = "12345";
    auto reply = server.Send(game::EOpCode::RequestLoginCmd, login);
    // Has to be an ASSERT, because the lines below read parameter 1 of the reply.
    ASSERT_EQ(reply.debugMessage, "");
    game::PlayerData player;
    // Refers to bytes inside reply, which therefore has to stay alive until the decoding is done.
    const auto& bytes = *reply.parameters.at(1).Get<engine::net::Bytes>();
    ASSERT_TRUE(engine::proto::Decode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), player));
    EXPECT_EQ(player.Attrib->Name, "renamed");
}

TEST(ServerProcess, ADataDirectoryThatTakesNoFileKeepsTheServerFromStarting) {
    TempDir dir;
    // Only Args is used from this object. The process is spawned and waited for directly, so mPid
    // stays -1 and the destructor has nothing to stop.
    ServerRun server(dir);
    // sysfs takes no new file, even from root.
    EXPECT_EQ(WaitExit(Spawn(server.Args("/sys"), (dir / "server.log").string())), 1);
    const std::string log = ReadLog(dir / "server.log");
    // The exit code alone would not tell the cause, so the log must name both the directory and
    // the system's reason.
    EXPECT_NE(log.find("data directory /sys is not writable: Permission denied"), std::string::npos) << log;
}

}  // namespace
}  // namespace tumbleroo::test
