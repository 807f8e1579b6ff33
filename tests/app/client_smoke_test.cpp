// The player's first minute: the client starts headless against a freshly started server, fetches
// the configuration and both bundles, reaches the login level, connects and joins the lobby.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace tumbleroo::test {
namespace {

TEST(ClientSmoke, FetchesTheDataReachesLoginAndJoinsTheLobby) {
    TempDir dir;
    // The socket type has to match the use: the HTTP server listens on a stream port, realtime and
    // chat on datagram ports.
    const std::uint16_t http = FreePort(SOCK_STREAM), realtime = FreePort(SOCK_DGRAM),
                        chat = FreePort(SOCK_DGRAM);
    const std::string serverLog = (dir / "server.log").string(), clientLog = (dir / "client.log").string();
    pid_t server = Spawn({TUMBLEROO_BINARY_DIR "/server/app/tumbleroo-server", "--content",
                          TUMBLEROO_BUILT_CONTENT_DIR, "--http-port", std::to_string(http), "--realtime-port",
                          std::to_string(realtime), "--chat-port", std::to_string(chat)},
                         serverLog);
    ASSERT_GT(server, 0);
    bool up = false;
    // Up to 100 tries with 100 ms between them, so about ten seconds at most. The client may start
    // only after the HTTP port accepts, because its first step is to fetch the configuration from
    // there.
    for (int i = 0; i < 100 && !(up = Accepts(http)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(up) << ReadLog(serverLog);

    pid_t client =
        Spawn({TUMBLEROO_BINARY_DIR "/app/tumbleroo", "--headless", "--seconds", "6", "--data-dir",
               (dir / "client").string(), "--content", TUMBLEROO_BUILT_CONTENT_DIR, "--server-config-url",
               "http://127.0.0.1:" + std::to_string(http) + "/server/server.json", "--realtime-address",
               "127.0.0.1", "--realtime-port", std::to_string(realtime), "--chat-port", std::to_string(chat)},
              clientLog);
    ASSERT_GT(client, 0);
    // The client gets no signal and has to end by itself. The server is stopped only afterwards,
    // so it stays up for the client's whole run.
    const int clientStatus = WaitExit(client);
    ::kill(server, SIGTERM);
    // The server has to turn SIGTERM into an orderly exit with status 0.
    EXPECT_EQ(WaitExit(server), 0) << ReadLog(serverLog);

    const std::string log = ReadLog(clientLog);
    EXPECT_EQ(clientStatus, 0) << log;
    const std::vector<std::string> steps{
        "更新表格数据: Action", "更新表格数据: Table", "加载关卡 ID:2000", "连接主服务器", "加入大堂",
        "tumbleroo: stopped"};
    // Each search begins where the previous step was found, so a step logged too early does not
    // count, even if its text is in the log.
    std::size_t at = 0;
    for (const auto& step : steps) {
        const std::size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << step << "\" after the earlier steps in:\n" << log;
        at = found;
    }
    // The steps alone could pass with a failed download logged among them, so both failure
    // messages must be absent as well.
    EXPECT_EQ(log.find("下载配置文件失败"), std::string::npos) << log;
    EXPECT_EQ(log.find("下载表格失败"), std::string::npos) << log;
}

}  // namespace
}  // namespace tumbleroo::test
