#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/MemoryTransport.h"
#include "engine/net/Protocol.h"

namespace tumbleroo::test {

// A stand-in for the realtime service on the in-memory network that sends whatever packets a test
// writes. Nothing it sends has passed the real service's checks, so a test sees how a client takes
// what a broken or hostile service, or a peer the service failed to stop, could send it.
class RawRealtimeService {
public:
    static constexpr uint32_t kCookie = 0x5eed0001;
    using Body = std::function<void(engine::net::WireWriter&)>;

    RawRealtimeService(engine::net::MemoryNetwork& net, uint16_t port);

    // Takes the client's connection and the packets it sent; call once a frame.
    void Poll();
    bool HasClient() const { return mHasClient; }
    // The types of the client's packets so far, in order.
    const std::vector<engine::net::Msg>& Received() const { return mReceived; }

    // One packet: a header of this type and cookie, then the payload the body writes.
    static std::vector<uint8_t> Packet(engine::net::Msg type, const Body& body = {},
                                       uint32_t cookie = kCookie);
    void SendRaw(const std::vector<uint8_t>& packet,
                 engine::net::Channel channel = engine::net::Channel::Reliable);
    void Send(engine::net::Msg type, const Body& body = {});
    // Welcome under kCookie.
    void Welcome();
    // The client joins a room of its own as localActor, the master, with `others` already in it.
    void JoinRoom(int32_t localActor, const std::vector<int32_t>& others);

private:
    std::unique_ptr<engine::net::ServerTransport> mTransport;
    engine::net::ConnectionId mConnection = 0;
    bool mHasClient = false;
    std::vector<engine::net::Msg> mReceived;
};

}  // namespace tumbleroo::test
