#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"
#include "engine/net/Transport.h"

namespace tumbleroo::test {

class NetCluster;

// A connection to the realtime service that writes its messages by hand, past every check of
// RealtimeClient: what a hostile or broken peer can send. It runs against the real server code on
// the harness's in-memory network, or on any client transport (loopback ENet) with the caller
// stepping the server through `step`.
class HostilePeer {
public:
    struct Packet {
        engine::net::Msg type{};
        std::vector<uint8_t> payload;
    };

    // Connects on the cluster's network and greets with Hello.
    explicit HostilePeer(NetCluster& cluster, const std::string& userId = "hostile",
                         const std::string& nickname = "hostile");
    // Over any transport; `step` moves the world on by one frame (server serviced, time advanced).
    HostilePeer(std::unique_ptr<engine::net::ClientTransport> transport, std::function<void()> step,
                const std::string& userId = "hostile", const std::string& nickname = "hostile");

    // A packet of type m with this connection's cookie; append the payload and Send it.
    engine::net::WireWriter Begin(engine::net::Msg m) const { return engine::net::BeginPacket(m, cookie); }
    void Send(const engine::net::WireWriter& w, engine::net::Channel ch = engine::net::Channel::Reliable);
    void SendBytes(std::span<const uint8_t> bytes, engine::net::Channel ch = engine::net::Channel::Reliable);

    // Steps the world n frames, reading what arrived after each.
    void Run(size_t frames);
    bool RunUntil(const std::function<bool()>& pred, size_t maxFrames = 200);

    // Joins (or creates) a room by hand; true once RoomJoined arrived (`actor` is then set).
    bool JoinRoom(const std::string& name);
    bool CreateRoom(const std::string& name, const engine::net::RoomOptions& options = {});

    // Reads what arrived, without stepping (for a caller that steps several peers itself).
    void Pump();

    size_t Count(engine::net::Msg m) const;
    // Each OperationFailed that arrived, as "<FailedOp number> <code>: <message>".
    std::vector<std::string> Failures() const;
    void Clear() { received.clear(); }

    std::vector<Packet> received;
    uint32_t cookie = 0;
    int32_t actor = 0;
    bool closed = false;

private:
    void Greet(const std::string& userId, const std::string& nickname);

    std::unique_ptr<engine::net::ClientTransport> mTransport;
    std::function<void()> mStep;
};

}  // namespace tumbleroo::test
