// Operations of the game server as a client sees them: request sent, the realtime service and the
// game server serviced until the reply is back. "memory" answers from memory; "store" commits every
// change to the SQLite account store (WAL, full sync) on its own thread before the reply, so the
// figure is a change's round trip including its sync, while the loop goes on serving. The hashing
// benchmark times a bystander's request while registrations hash on the worker threads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

// The harness first: it names ::server, which tumbleroo::server would hide inside tumbleroo::test.
#include "tests/support/net/NetCluster.h"

#include "engine/proto/Codec.h"
#include "server/game/GameServer.h"
#include "src/records/Records.h"
#include "tools/content/bundles/ServerBundles.h"
#include "tools/content/tables/TableBuilder.h"

namespace {

using game::EOpCode;
namespace fs = std::filesystem;

const fs::path& Content() {
    static const fs::path dir = [] {
        fs::path out = fs::temp_directory_path() / ("tumbleroo-bench-content-" + std::to_string(::getpid()));
        tumbleroo::content::BuildReport report;
        const fs::path src = TUMBLEROO_SOURCE_DIR "/content";
        tumbleroo::content::BuildTables(src / "tables", out / "resources", report);
        tumbleroo::content::BuildServerBundles(src, out, report);
        return out;
    }();
    return dir;
}

class Bed {
public:
    Bed(bool store, size_t clients) : mCluster(clients), mHashes(4), mCommits(1) {
        std::vector<std::string> errors;
        auto tables = tumbleroo::server::GameTables::Load(Content(), errors);
        tumbleroo::server::SeedData seed;
        std::string error;
        tumbleroo::server::SeedData::Load(Content() / "server" / "seed.json", seed, error);
        tumbleroo::server::GameServerSettings settings;
        settings.tokenSecret = std::string(40, 's');
        settings.attemptsPerSource = 1000000;
        if (store) settings.dataDirectory = mData;
        mGame = std::make_unique<tumbleroo::server::GameServer>(std::move(tables), seed, settings,
                                                                [] { return int64_t{1700000000}; });
        mGame->UseWorkers(mHashes, mCommits);
        if (!mGame->Open(error)) throw std::runtime_error(error);
        mCluster.Server().SetGameServerHandler(mGame.get());
        mCluster.ConnectAll();
    }
    ~Bed() {
        mCluster.Server().SetGameServerHandler(nullptr);
        std::error_code ec;
        fs::remove_all(mData, ec);
    }

    void Post(size_t client, EOpCode code, const auto& record) {
        const std::string bytes = engine::proto::Encode(record);
        engine::net::ParamTable params{{0, std::string()},
                                       {1, engine::net::Bytes(bytes.begin(), bytes.end())}};
        mCluster.Client(client).OpCustom(static_cast<uint8_t>(code), params);
    }
    // Services everything until client's replies of that code reach `count`.
    void Await(size_t client, EOpCode code, size_t count) {
        while (Replies(client, code) < count) mCluster.Frame();
    }
    size_t Replies(size_t client, EOpCode code) {
        size_t n = 0;
        for (const auto& r : mCluster.Events(client).responses) n += r.code == static_cast<uint8_t>(code);
        return n;
    }
    void Register(size_t client, const std::string& name) {
        game::RequestRegisterCmd reg;
        reg.Account = name;
        reg.Password = "secret1";
        const size_t before = Replies(client, EOpCode::RequestRegisterCmd);
        Post(client, EOpCode::RequestRegisterCmd, reg);
        Await(client, EOpCode::RequestRegisterCmd, before + 1);
    }

private:
    fs::path mData = fs::temp_directory_path() / ("tumbleroo-bench-data-" + std::to_string(::getpid()));
    tumbleroo::test::NetCluster mCluster;
    tumbleroo::server::ThreadWorkers mHashes, mCommits;
    std::unique_ptr<tumbleroo::server::GameServer> mGame;
};

// Arg 0: the operation (4 a rename, a change; 11 the red points, a read); arg 1: 1 with the store.
void Operation(benchmark::State& state) {
    const auto code = static_cast<EOpCode>(state.range(0));
    Bed bed(state.range(1) != 0, 1);
    bed.Register(0, "player");
    size_t sent = 0;
    for (auto _ : state) {
        if (code == EOpCode::RequestUpdatePlayerNameCmd) {
            game::RequestUpdatePlayerNameCmd rename;
            rename.Name = "name" + std::to_string(sent % 2);
            bed.Post(0, code, rename);
        } else {
            bed.Post(0, code, game::RequestRedPointCmd{});
        }
        bed.Await(0, code, ++sent);
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
}
BENCHMARK(Operation)->ArgsProduct({{4, 11}, {0, 1}})->ArgNames({"op", "store"})->UseRealTime();

// A bystander's red points while four other connections keep registrations hashing.
void BystanderWhileHashing(benchmark::State& state) {
    Bed bed(false, 5);
    bed.Register(0, "bystander");
    size_t asked = 0, registered = 0;
    std::vector<size_t> posted(5, 0);
    for (auto _ : state) {
        for (size_t c = 1; c < 5; ++c)
            if (bed.Replies(c, EOpCode::RequestRegisterCmd) == posted[c]) {
                game::RequestRegisterCmd reg;
                reg.Account = "r" + std::to_string(c) + "_" + std::to_string(posted[c]++);
                reg.Password = "secret1";
                bed.Post(c, EOpCode::RequestRegisterCmd, reg);
                ++registered;
            }
        bed.Post(0, EOpCode::RequestRedPointCmd, game::RequestRedPointCmd{});
        bed.Await(0, EOpCode::RequestRedPointCmd, ++asked);
    }
    state.SetItemsProcessed(static_cast<int64_t>(asked));
    state.counters["registrations"] = static_cast<double>(registered);
}
BENCHMARK(BystanderWhileHashing)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
