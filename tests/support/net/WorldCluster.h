#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "tests/support/net/NetCluster.h"

namespace tumbleroo::test {

// N client worlds, each with its NetworkService over the in-memory network, and one realtime
// service. Each Frame steps the network, the service, then every world by one frame on the
// virtual clock (the worlds' own frame loop runs steps 1 to 13, network included).
class WorldCluster {
public:
    explicit WorldCluster(size_t worlds, ClusterOptions options = {});
    ~WorldCluster();

    size_t Size() const { return mWorlds.size(); }
    engine::World& World(size_t i) { return *mWorlds.at(i)->world; }
    engine::NetworkService& Net(size_t i);
    engine::net::RealtimeClient& Client(size_t i) { return Net(i).Client(); }
    RecordingListener& Events(size_t i) { return mWorlds.at(i)->listener; }
    tumbleroo::server::realtime::RealtimeServer& Server() { return *mServer; }
    engine::net::MemoryNetwork& Network() { return mNet; }

    void Frame();
    void RunFrames(size_t n);
    bool RunUntil(const std::function<bool()>& pred, size_t maxFrames = 500);
    // Connect every world, world 0 creates the room, the others join it.
    bool AllInRoom(const std::string& room, const engine::net::RoomOptions& options = {});
    // Frames until every world holds the networked object of that view id.
    bool SeenByAll(int32_t viewId);
    // Runs fn with world i current (for code that creates objects).
    template <class F>
    auto In(size_t i, F&& fn) {
        engine::World::Scope scope(World(i));
        return fn();
    }

private:
    struct Member {
        std::unique_ptr<engine::World> world;
        RecordingListener listener;
    };
    ClusterOptions mOptions;
    engine::net::MemoryNetwork mNet;
    uint64_t mNowMs = 1000;
    std::unique_ptr<engine::net::ServerTransport> mTransport;
    std::unique_ptr<tumbleroo::server::realtime::RealtimeServer> mServer;
    std::vector<std::unique_ptr<Member>> mWorlds;
};

}  // namespace tumbleroo::test
