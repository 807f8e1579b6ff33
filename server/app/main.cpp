// tumbleroo-server: the local peer of the client. HTTP (configuration and bundles), the realtime
// service with the game server as its custom-operation handler, and chat, all on one loop. Password
// hashes and account commits run on worker threads, so the loop never waits for them. SIGTERM or
// SIGINT stops it cleanly: the loop ends, the commits under way finish, the sockets close.
#include <sodium.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/net/EnetTransport.h"
#include "server/chat/ChatServer.h"
#include "server/game/ChatIdentity.h"
#include "server/game/GameServer.h"
#include "server/http/HttpFrontend.h"
#include "server/realtime/RealtimeServer.h"

namespace {

std::atomic<bool> gStop{false};
void OnSignal(int) {
    gStop = true;
}

uint64_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t WallSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The token secret: the file's content, else the setting TUMBLEROO_TOKEN_SECRET, else a random one
// for this run only (reconnection tokens then end with the process).
bool TokenSecret(const std::string& file, std::string& secret, std::string& error) {
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        secret = s.str();
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
        if (!in || secret.size() < 32) {
            error = file + ": the secret file must hold at least 32 bytes";
            return false;
        }
        return true;
    }
    if (const char* env = std::getenv("TUMBLEROO_TOKEN_SECRET"); env && *env) {
        secret = env;
        if (secret.size() < 32) {
            error = "TUMBLEROO_TOKEN_SECRET must hold at least 32 bytes";
            return false;
        }
        return true;
    }
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    secret.assign(reinterpret_cast<const char*>(random), sizeof random);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "tumbleroo-server: configuration, bundles, realtime, chat and game server for the Tumbleroo client"};
    std::string content = "build/content", data, bind = "127.0.0.1", secretFile, publicHost;
    uint16_t httpPort = 8080, realtimePort = 5055, chatPort = 5056;
    app.add_option("--content", content, "Built content folder (resources/, bundle/, server/)");
    app.add_option("--http-port", httpPort, "HTTP port (0: any free port)");
    app.add_option("--realtime-port", realtimePort, "Realtime service UDP port");
    app.add_option("--chat-port", chatPort, "Chat service UDP port");
    app.add_option("--data", data,
                   "Data directory (accounts.sqlite; an accounts.json found there is imported once); "
                   "memory only when absent");
    app.add_option("--bind", bind, "Address every service binds to");
    app.add_option("--secret-file", secretFile, "File holding the session token secret (>= 32 bytes)");
    app.add_option(
        "--public-host", publicHost,
        "Address clients reach the HTTP port by (host or host:port), for server.json; default --bind");
    CLI11_PARSE(app, argc, argv);
    if (sodium_init() < 0) {
        std::cerr << "tumbleroo-server: libsodium cannot start\n";
        return 1;
    }
    auto log = engine::net::DefaultLogSink();

    std::vector<std::string> tableErrors;
    auto tables = tumbleroo::server::GameTables::Load(content, tableErrors);
    for (const auto& e : tableErrors) std::cerr << "tumbleroo-server: table " << e << "\n";
    tumbleroo::server::SeedData seed;
    std::string error;
    if (!tumbleroo::server::SeedData::Load(std::filesystem::path(content) / "server" / "seed.json", seed,
                                           error))
        std::cerr << "tumbleroo-server: " << error << " (new accounts start empty)\n";

    tumbleroo::server::GameServerSettings settings;
    settings.dataDirectory = data;
    if (!TokenSecret(secretFile, settings.tokenSecret, error)) {
        std::cerr << "tumbleroo-server: " << error << "\n";
        return 1;
    }
    if (!data.empty() && std::filesystem::is_regular_file(data)) {
        std::cerr << "tumbleroo-server: --data names a directory now; put " << data
                  << " into one as accounts.json to import it\n";
        return 1;
    }
    tumbleroo::server::GameServer game(std::move(tables), seed, settings, WallSeconds, log);
    if (!game.Open(error)) {
        std::cerr << "tumbleroo-server: " << error << "\n";
        return 1;
    }
    // Destroyed before the game server (whose store their jobs write), after the loop: the commits
    // still queued then finish; their replies have nobody left to go to.
    engine::net::SocketWait wait;
    tumbleroo::server::ThreadWorkers hashes(std::max(2u, std::thread::hardware_concurrency() / 2));
    tumbleroo::server::ThreadWorkers commits(1);
    hashes.OnFinished([&wait] { wait.Wake(); });
    commits.OnFinished([&wait] { wait.Wake(); });
    game.UseWorkers(hashes, commits);

    tumbleroo::server::HttpSettings httpSettings;
    httpSettings.publicHost = publicHost;
    tumbleroo::server::HttpFrontend http(httpSettings);
    if (!http.LoadContent(content, error) || !http.Start(bind, httpPort, error)) {
        std::cerr << "tumbleroo-server: " << error << "\n";
        return 1;
    }
    auto realtimeTransport = engine::net::ListenEnet(bind, realtimePort);
    auto chatTransport = engine::net::ListenEnet(bind, chatPort);
    if (!realtimeTransport || !chatTransport) {
        std::cerr << "tumbleroo-server: cannot bind the realtime or chat port\n";
        return 1;
    }
    ::tumbleroo::server::realtime::RealtimeServer realtime(*realtimeTransport, {}, SteadyMs, log);
    ::tumbleroo::server::chat::ChatServer chat(*chatTransport, {}, SteadyMs, log);
    realtime.SetGameServerHandler(&game);
    chat.SetAuth(tumbleroo::server::ChatAuthOf(game));

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::cout << "tumbleroo-server: http " << bind << ":" << http.Port() << ", realtime "
              << engine::net::EnetBoundPort(*realtimeTransport) << ", chat "
              << engine::net::EnetBoundPort(*chatTransport) << std::endl;

    // The loop sleeps on the sockets: a datagram wakes it at once. While anyone is connected the
    // nap is short, since it bounds how late the services' timers and ENet's own resends and pings
    // run; with nobody connected only the room time-to-live remains. Finished hashes and commits
    // wake it through the workers.
    wait.Watch(*realtimeTransport);
    wait.Watch(*chatTransport);
    constexpr uint32_t kConnectedNapMs = 50, kIdleNapMs = 500;
    while (!gStop) {
        realtime.Service();
        chat.Service();
        bool anyone = realtime.ConnectionCount() + chat.ConnectionCount() > 0;
        wait.Wait(anyone ? kConnectedNapMs : kIdleNapMs);
    }
    http.Stop();
    realtime.SetGameServerHandler(nullptr);
    std::cout << "tumbleroo-server: stopped" << std::endl;
    return 0;
}
