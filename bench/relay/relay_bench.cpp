// Messages relayed per second through the realtime service: one room of 10 clients and 100 rooms,
// over the in-memory transport and over ENet on loopback. Everything runs on one thread (the
// service and its clients), so the figures are per core. Each iteration is one frame: every client
// sends `burst` remote calls to the others of its room, the service relays them, every client
// reads what reached it. "relayed/s" counts packets the service sent to clients.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/EnetTransport.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/RealtimeClient.h"
#include "server/realtime/RealtimeServer.h"

using namespace engine::net;

namespace {

struct CountingViews : ViewHost {
    uint64_t calls = 0;
    bool OnRpc(int32_t, const std::string&, const std::vector<Value>&, const RpcInfo&) override {
        ++calls;
        return true;
    }
};

uint64_t WallMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

class Bed {
public:
    Bed(bool enet, int rooms, int perRoom) : mEnet(enet) {
        server::realtime::RealtimeSettings s;
        s.seed = 3;
        s.limits.maxMessagesPerSecond = 1000000;
        s.limits.maxOutgoingBacklog = 1000000;
        s.limits.maxConnections = 100000;
        LogSink quiet = [](LogLevel, std::string_view) {};
        if (enet) {
            EnetLimits l;
            l.maxPeers = static_cast<size_t>(rooms * perRoom + 8);
            mTransport = ListenEnet("127.0.0.1", 0, l);
            mPort = EnetBoundPort(*mTransport);
        } else {
            mTransport = mNet.Listen(1);
            mPort = 1;
        }
        mClock = [this] { return mEnet ? WallMs() : mNow; };
        mServer = std::make_unique<server::realtime::RealtimeServer>(*mTransport, s, mClock, quiet);
        int n = rooms * perRoom;
        mViews.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            ClientConfig cfg;
            cfg.transport = enet ? EnetFactory() : mNet.Factory();
            cfg.clockMs = mClock;
            cfg.log = quiet;
            cfg.timeoutMs = 60000;
            auto c = std::make_unique<RealtimeClient>(cfg);
            c->SetViewHost(&mViews[static_cast<size_t>(i)]);
            c->SetUserId("u" + std::to_string(i));
            c->Connect("127.0.0.1", mPort, "bench", "1");
            mClients.push_back(std::move(c));
        }
        Until([&] {
            for (auto& c : mClients)
                if (c->State() != ClientState::ConnectedToMaster) return false;
            return true;
        });
        for (int r = 0; r < rooms; ++r)
            mClients[static_cast<size_t>(r * perRoom)]->CreateRoom("room" + std::to_string(r), {});
        Until([&] {
            for (int r = 0; r < rooms; ++r)
                if (!mClients[static_cast<size_t>(r * perRoom)]->InRoom()) return false;
            return true;
        });
        for (int i = 0; i < n; ++i)
            if (i % perRoom) mClients[static_cast<size_t>(i)]->JoinRoom("room" + std::to_string(i / perRoom));
        Until([&] {
            for (auto& c : mClients)
                if (!c->InRoom() || c->CurrentRoom()->PlayerCount() != perRoom) return false;
            return true;
        });
        mOk = true;
    }

    bool Ok() const { return mOk; }
    uint64_t Relayed() const { return mServer->Stats().relayed; }

    void Frame(int burst) {
        for (auto& c : mClients)
            for (int b = 0; b < burst; ++b)
                c->Rpc(500, "RPCProgress", RpcTarget::Others, {Value(int32_t{b})});
        Step();
    }

private:
    void Step() {
        mNow += 20;
        for (auto& c : mClients) c->SendOutgoing();
        if (!mEnet) mNet.Step();
        mServer->Service();
        for (auto& c : mClients) c->Service();
    }
    template <class F>
    void Until(F pred) {
        for (int i = 0; i < 20000 && !pred(); ++i) {
            Step();
            if (mEnet) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    bool mEnet;
    bool mOk = false;
    uint64_t mNow = 1000;
    MemoryNetwork mNet;
    std::function<uint64_t()> mClock;
    std::unique_ptr<ServerTransport> mTransport;
    uint16_t mPort = 0;
    std::unique_ptr<server::realtime::RealtimeServer> mServer;
    std::vector<CountingViews> mViews;
    std::vector<std::unique_ptr<RealtimeClient>> mClients;
};

void Relay(benchmark::State& state, bool enet) {
    int rooms = static_cast<int>(state.range(0));
    int perRoom = static_cast<int>(state.range(1));
    int burst = static_cast<int>(state.range(2));
    Bed bed(enet, rooms, perRoom);
    if (!bed.Ok()) {
        state.SkipWithError("setup failed");
        return;
    }
    uint64_t start = bed.Relayed();
    for (auto _ : state) bed.Frame(burst);
    state.counters["relayed/s"] =
        benchmark::Counter(static_cast<double>(bed.Relayed() - start), benchmark::Counter::kIsRate);
    state.counters["clients"] = rooms * perRoom;
}

void BM_RelayMemory(benchmark::State& state) {
    Relay(state, false);
}
void BM_RelayEnet(benchmark::State& state) {
    Relay(state, true);
}

}  // namespace

// Args: rooms, members per room, calls per client per frame.
BENCHMARK(BM_RelayMemory)->Args({1, 10, 5})->Args({100, 10, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayEnet)->Args({1, 10, 5})->Args({100, 2, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
