// Messages relayed per second through the realtime service: one room of 10 clients and 100 rooms,
// over the in-memory transport and over ENet on loopback. Everything runs on one thread (the
// service and its clients), so the figures are per core. Each iteration is one frame: every client
// sends `burst` remote calls to the others of its room, the service relays them, every client
// reads what reached it. "relayed/s" counts packets the service sent to clients per second of the
// whole loop; "server/s" per second of the service's own work (its Service calls, the transport's
// server side included), "clients/s" per second of the clients' work (building, sending, reading),
// both on the thread's CPU clock so that a loaded machine moves them less.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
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

double ThreadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

uint64_t WallMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

class Bed {
public:
    Bed(bool enet, int rooms, int perRoom) : mEnet(enet), mPerRoom(perRoom) {
        tumbleroo::server::realtime::RealtimeSettings s;
        s.seed = 3;
        s.limits.maxMessagesPerSecond = 1000000;
        s.limits.maxConnections = 100000;  // the outgoing backlog keeps its default: overload shows as kicks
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
        mServer = std::make_unique<tumbleroo::server::realtime::RealtimeServer>(*mTransport, s, mClock, quiet);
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
    const tumbleroo::server::realtime::RealtimeStats& Stats() const { return mServer->Stats(); }
    // Calls that should have reached a client, and those that did.
    uint64_t Expected() const { return mSentCalls * static_cast<uint64_t>(mPerRoom - 1); }
    uint64_t Delivered() const {
        uint64_t n = 0;
        for (const auto& v : mViews) n += v.calls;
        return n;
    }
    // Steps without sending until every call arrived (or 10 s passed).
    void Drain() {
        uint64_t end = WallMs() + 10000;
        while (Delivered() < Expected() && WallMs() < end) {
            Step();
            if (mEnet) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    double ServerSeconds() const { return mServerSeconds; }
    double ClientSeconds() const { return mClientSeconds; }

    void Frame(int burst) {
        double t0 = ThreadCpuSeconds();
        for (auto& c : mClients)
            for (int b = 0; b < burst; ++b)
                mSentCalls += c->Rpc(500, "RPCProgress", RpcTarget::Others, {Value(int32_t{b})}) ? 1 : 0;
        mClientSeconds += ThreadCpuSeconds() - t0;
        Step();
    }

private:
    void Step() {
        mNow += 20;
        double t0 = ThreadCpuSeconds();
        for (auto& c : mClients) c->SendOutgoing();
        if (!mEnet) mNet.Step();
        double t1 = ThreadCpuSeconds();
        mServer->Service();
        double t2 = ThreadCpuSeconds();
        for (auto& c : mClients) c->Service();
        double t3 = ThreadCpuSeconds();
        mClientSeconds += (t1 - t0) + (t3 - t2);
        mServerSeconds += t2 - t1;
    }
    template <class F>
    void Until(F pred) {
        for (int i = 0; i < 20000 && !pred(); ++i) {
            Step();
            if (mEnet) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    bool mEnet;
    int mPerRoom;
    uint64_t mSentCalls = 0;
    bool mOk = false;
    double mServerSeconds = 0, mClientSeconds = 0;
    uint64_t mNow = 1000;
    MemoryNetwork mNet;
    std::function<uint64_t()> mClock;
    std::unique_ptr<ServerTransport> mTransport;
    uint16_t mPort = 0;
    std::unique_ptr<tumbleroo::server::realtime::RealtimeServer> mServer;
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
    double server0 = bed.ServerSeconds(), clients0 = bed.ClientSeconds();
    for (auto _ : state) bed.Frame(burst);
    auto relayed = static_cast<double>(bed.Relayed() - start);
    state.counters["relayed/s"] = benchmark::Counter(relayed, benchmark::Counter::kIsRate);
    state.counters["server/s"] = relayed / std::max(1e-9, bed.ServerSeconds() - server0);
    state.counters["clients/s"] = relayed / std::max(1e-9, bed.ClientSeconds() - clients0);
    bed.Drain();  // after the timed loop: what is still on its way may arrive
    state.counters["delivered%"] = 100.0 * static_cast<double>(bed.Delivered()) /
                                   static_cast<double>(std::max<uint64_t>(1, bed.Expected()));
    state.counters["slowKicks"] = static_cast<double>(bed.Stats().slowConsumerKicks);
    state.counters["sendFailures"] = static_cast<double>(bed.Stats().sendFailures);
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
BENCHMARK(BM_RelayEnet)
    ->Args({1, 10, 5})
    ->Args({100, 2, 1})
    ->Args({100, 10, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
