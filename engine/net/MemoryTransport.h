#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/net/Transport.h"

namespace engine::net {

// Deterministic in-process network for tests and the multi-client harness. Time is a frame counter
// moved by Step(): a packet sent in frame f with a latency of L frames can be polled from frame f+L
// on (latency 0: at once). Order per direction is preserved; nothing is lost or duplicated.
// Servers listen on a port number; clients connect to it. Endpoints may be destroyed in any order.
class MemoryNetwork {
public:
    MemoryNetwork();
    ~MemoryNetwork();
    MemoryNetwork(const MemoryNetwork&) = delete;
    MemoryNetwork& operator=(const MemoryNetwork&) = delete;

    void SetLatencyFrames(uint32_t frames);
    uint32_t LatencyFrames() const;
    // Null when the port is taken.
    std::unique_ptr<ServerTransport> Listen(uint16_t port);
    // A client transport; with nobody listening the client sees Disconnected after a step. The
    // server sees `source` as the client's address.
    std::unique_ptr<ClientTransport> Connect(uint16_t port, std::string source = "memory");
    TransportFactory Factory(std::string source = "memory");
    // Advances the network one frame.
    void Step();
    uint64_t Frame() const;
    // Packets delivered so far (both directions), for benchmarks.
    uint64_t Delivered() const;

    struct State;

private:
    std::shared_ptr<State> mState;
};

}  // namespace engine::net
