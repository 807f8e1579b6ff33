// libFuzzer target: a logged-in player's requests 1 to 22 (and the pushes, sent as requests) through
// the real game server behind the realtime service, mixed with matches played in rooms. Whatever the
// records hold, every request gets its one reply and nothing crashes. The server lives across inputs,
// as a long-running one does: state left by one input is what the next one meets.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/net/MemoryTransport.h"
#include "engine/net/RealtimeClient.h"
#include "engine/proto/Codec.h"
#include "fuzz/game/OpsInput.h"
#include "server/game/GameServer.h"
#include "server/realtime/RealtimeServer.h"
#include "src/records/Records.h"
#include "tools/content/bundles/ServerBundles.h"
#include "tools/content/tables/TableBuilder.h"

namespace {

using namespace engine::net;
namespace fs = std::filesystem;

// Serves as login account, nickname, parameter 0 of the requests and prefix of the room property
// keys. The seeds spell the same name in their records, so change both together.
constexpr const char* kAccount = "fuzzer";
// Match chunks pick from this by index modulo its length, so reordering or adding entries changes
// what the seeds play: pick 1 is 5001 and pick 4 is 6001.
constexpr int32_t kLevels[] = {4001, 5001, 5101, 5201, 6001, 6002, 7000, 8000, 0};

// Counts replies without looking at them; Request compares the count before and after sending.
struct Replies : RealtimeListener {
    size_t count = 0;
    void OnOperationResponse(const OperationResponse&) override { ++count; }
};

// Builds the content into a folder named after the process, so fuzzers running side by side do not
// share one. Content errors abort here, before any input runs.
fs::path BuiltContent() {
    const fs::path dir = fs::temp_directory_path() / ("tumbleroo-fuzz-game-" + std::to_string(::getpid()));
    tumbleroo::content::BuildReport report;
    const fs::path src = TUMBLEROO_SOURCE_DIR "/content";
    tumbleroo::content::BuildTables(src / "tables", dir / "resources", report);
    tumbleroo::content::BuildServerBundles(src, dir, report);
    if (!report.errors.empty()) {
        std::fprintf(stderr, "content: %s\n", report.errors.front().c_str());
        std::abort();
    }
    return dir;
}

// The tables and the seed data must both be loaded before the built folder is removed. The fixed
// random seed and constant clock keep runs repeatable; this clock does not follow Harness::now.
tumbleroo::server::GameServer MakeGameServer() {
    const fs::path content = BuiltContent();
    std::vector<std::string> errors;
    auto tables = tumbleroo::server::GameTables::Load(content, errors);
    tumbleroo::server::SeedData seed;
    std::string error;
    tumbleroo::server::SeedData::Load(content / "server" / "seed.json", seed, error);
    fs::remove_all(content);
    tumbleroo::server::GameServerSettings settings;
    settings.tokenSecret = std::string(40, 's');
    settings.seed = 7;
    return tumbleroo::server::GameServer(
        std::move(tables), seed, settings, [] { return int64_t{1700000000}; },
        [](LogLevel, std::string_view) {});
}

// Members are initialised in declaration order: the network must exist before the transport, and
// the transport before the realtime server that takes a reference to it. The player comes after
// the replies it reports to, so it is destroyed first.
struct Harness {
    uint64_t now = 1000;
    MemoryNetwork net;
    std::unique_ptr<ServerTransport> transport = net.Listen(1);
    ::tumbleroo::server::realtime::RealtimeServer realtime{
        *transport, {.seed = 1}, [this] { return now; }, [](LogLevel, std::string_view) {}};
    tumbleroo::server::GameServer game = MakeGameServer();
    Replies replies;
    std::unique_ptr<RealtimeClient> player;
    int rooms = 0;

    // Connects, then registers and logs in, so the first fuzzed request already comes from a known
    // account. Registration must come first, since the login uses the account it creates.
    Harness() {
        realtime.SetGameServerHandler(&game);
        ClientConfig cfg;
        cfg.transport = net.Factory();
        cfg.clockMs = [this] { return now; };
        cfg.log = [](LogLevel, std::string_view) {};
        player = std::make_unique<RealtimeClient>(cfg);
        player->SetListener(&replies);
        player->Connect("m", 1, "a", "1");
        Steps(5);
        player->SetNickname(kAccount);
        game::RequestRegisterCmd reg;
        reg.Account = kAccount;
        reg.Password = "secret1";
        Request(1, engine::proto::Encode(reg));
        game::RequestLoginCmd login;
        login.Account = kAccount;
        login.Password = "secret1";
        Request(2, engine::proto::Encode(login));
        if (!game.Find(kAccount)) std::abort();
    }

    // Advances the clock shared by the realtime server and the client by 20 ms a step, then runs
    // the network, the server and the client in turn. Nothing moves unless this is called.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            now += 20;
            net.Step();
            realtime.Service();
            player->Service();
        }
    }

    // Sends one request and steps until its reply (every request has one).
    void Request(uint8_t code, const std::string& record) {
        // Taken before sending, so that the reply to this request is what raises the count.
        const size_t before = replies.count;
        ParamTable params;
        params[0] = std::string(kAccount);
        params[1] = Bytes(record.begin(), record.end());
        player->OpCustom(code, params);
        // Waits at most 200 steps, which is 4 seconds of simulated time, before the lack of a
        // reply counts as a failure.
        for (int i = 0; i < 200 && replies.count == before; ++i) Steps(1);
        if (replies.count == before) {
            std::fprintf(stderr, "operation %d got no reply\n", code);
            std::abort();
        }
    }

    // A room of the picked level: the player publishes the given row and its team, ends the match
    // the picked way and leaves.
    void PlayMatch(std::span<const uint8_t> body) {
        // The first two bytes pick the level and the ending; the rest is the row, which may be
        // empty.
        if (body.size() < 2) return;
        const int32_t level = kLevels[body[0] % std::size(kLevels)];
        RoomOptions o;
        o.customProperties = {{"Map", level}};
        if (body[1] & 0x10) o.customProperties["C2"] = int32_t{1};
        // The counter never restarts between inputs, so a room name is not reused while the
        // process lives.
        if (!player->CreateRoom("f" + std::to_string(++rooms), o)) return;
        Steps(3);
        if (!player->InRoom()) return;
        const std::string nick = kAccount;
        // The row goes out as raw bytes, undecoded, so malformed ones reach the server too.
        player->SetRoomProperties({{nick + "Rank", Bytes(body.begin() + 2, body.end())},
                                   {nick + "Team", static_cast<uint8_t>(body[1] % 4)}});
        // Bit 0x20 chooses the ending. For example, 0x60 sends RPCLevelFinished with true, while
        // 0x12 sends RPCClose on 500 with 2, having also set C2 and team 2.
        if (body[1] & 0x20)
            player->Rpc(7, "RPCLevelFinished", RpcTarget::Others, {Value((body[1] & 0x40) != 0)});
        else
            player->Rpc(body[1] & 0x40 ? 501 : 500, "RPCClose", RpcTarget::Others,
                        {Value(uint8_t(body[1] % 4))});
        Steps(2);
        player->LeaveRoom();
        Steps(3);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    for (const auto& chunk : gamefuzz::Split(data, size)) {
        if (chunk.kind == gamefuzz::kPlayMatch) {
            h.PlayMatch(chunk.body);
        } else if (chunk.kind == gamefuzz::kPush) {
            // Gives codes 23 to 25; an empty body gives 23.
            h.Request(static_cast<uint8_t>(23 + (chunk.body.empty() ? 0 : chunk.body[0] % 3)), {});
        } else {
            // Kind 4 becomes code 5 and kind 21 becomes code 22. Kinds above kPush land here as
            // well: 0xf2 is 242, a multiple of 22, so it gives code 1.
            h.Request(static_cast<uint8_t>(1 + chunk.kind % 22),
                      std::string(reinterpret_cast<const char*>(chunk.body.data()), chunk.body.size()));
        }
    }
    return 0;
}
