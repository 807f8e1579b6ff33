/*
 * Runs complete engine worlds against one realtime service in a single thread, on a clock moved by
 * Frame. The network and the service go first in a frame, then the worlds in index order. A
 * world's services are reached with that world made current by a Scope during setup and teardown.
 * AllInRoom brings unconnected worlds into one shared room, after which tests step frames until a
 * condition holds.
 */
#include "tests/support/net/WorldCluster.h"

namespace tumbleroo::test {

using namespace engine::net;

WorldCluster::WorldCluster(size_t worlds, ClusterOptions options) : mOptions(std::move(options)) {
    mNet.SetLatencyFrames(mOptions.latencyFrames);
    if (!mOptions.realtime.seed) mOptions.realtime.seed = 777;
    mTransport = mNet.Listen(mOptions.realtimePort);
    mServer = std::make_unique<tumbleroo::server::realtime::RealtimeServer>(
        *mTransport, mOptions.realtime, [this] { return mNowMs; }, [](LogLevel, std::string_view) {});
    for (size_t i = 0; i < worlds; ++i) {
        auto m = std::make_unique<Member>();
        m->world = std::make_unique<engine::World>();
        m->world->CaptureLog(true);
        engine::World::Scope scope(*m->world);
        auto& net = m->world->Get<engine::NetworkService>();
        net.UseTransport(mNet.Factory());
        // The member lives on the heap, so this address survives the growth of `mWorlds`.
        net.SetListener(&m->listener);
        mWorlds.push_back(std::move(m));
    }
}

WorldCluster::~WorldCluster() {
    for (auto& m : mWorlds) {
        engine::World::Scope scope(*m->world);
        m->world->Get<engine::NetworkService>().SetListener(nullptr);
    }
    // The worlds go while the server and the network they talk through still exist.
    mWorlds.clear();
}

engine::NetworkService& WorldCluster::Net(size_t i) {
    return World(i).Get<engine::NetworkService>();
}

void WorldCluster::Frame() {
    mNowMs += mOptions.frameMs;
    mNet.Step();
    mServer->Service();
    // Step takes seconds, so a 20 ms frame passes 0.02.
    for (auto& m : mWorlds) m->world->Step(mOptions.frameMs / 1000.0);
}

void WorldCluster::RunFrames(size_t n) {
    for (size_t i = 0; i < n; ++i) Frame();
}

bool WorldCluster::RunUntil(const std::function<bool()>& pred, size_t maxFrames) {
    for (size_t i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Frame();
    }
    return pred();
}

bool WorldCluster::SeenByAll(int32_t viewId) {
    return RunUntil([&] {
        for (size_t i = 0; i < Size(); ++i)
            if (!Net(i).FindView(viewId)) return false;
        return true;
    });
}

bool WorldCluster::AllInRoom(const std::string& room, const RoomOptions& options) {
    // All connects are started before any frame runs, so the worlds connect side by side and share
    // one wait.
    for (size_t i = 0; i < Size(); ++i) {
        Client(i).SetNickname("w" + std::to_string(i));
        Client(i).SetUserId("world-" + std::to_string(i));
        if (!Client(i).Connect("memory", mOptions.realtimePort, "tumbleroo", "1.0")) return false;
    }
    if (!RunUntil([&] {
            for (size_t i = 0; i < Size(); ++i)
                if (Client(i).State() != ClientState::ConnectedToMaster) return false;
            return true;
        }))
        return false;
    Client(0).CreateRoom(room, options);
    if (!RunUntil([&] { return Client(0).InRoom(); })) return false;
    for (size_t i = 1; i < Size(); ++i) {
        // The result is not looked at: a refused join shows up only when the wait below runs out
        // of frames.
        Client(i).JoinRoom(room);
        if (!RunUntil([&] { return Client(i).InRoom(); })) return false;
    }
    return RunUntil([&] {
        for (size_t i = 0; i < Size(); ++i)
            if (Client(i).CurrentRoom()->PlayerCount() != static_cast<int>(Size())) return false;
        return true;
    });
}

}  // namespace tumbleroo::test
