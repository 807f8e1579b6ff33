/*
 * Plays the service's end of a connection with hand-written packets. Poll must have seen a client
 * connect before anything is sent, because sends go to the connection it noted. Incoming packets
 * are reduced to their type, and nothing is answered unless the test sends it.
 */
#include "tests/support/net/RawRealtimeService.h"

namespace tumbleroo::test {

using namespace engine::net;

RawRealtimeService::RawRealtimeService(MemoryNetwork& net, uint16_t port) : mTransport(net.Listen(port)) {}

void RawRealtimeService::Poll() {
    TransportEvent e;
    while (mTransport->Poll(e)) {
        if (e.kind == TransportEvent::Kind::Connected) {
            // A later connection takes over as the target of sends.
            mConnection = e.connection;
            mHasClient = true;
        } else if (e.kind == TransportEvent::Kind::Received && !e.data.empty()) {
            // The type is the packet's first byte, hence the check for empty data above; the value
            // is cast without a range check.
            mReceived.push_back(static_cast<Msg>(e.data[0]));
        }
    }
}

std::vector<uint8_t> RawRealtimeService::Packet(Msg type, const Body& body, uint32_t cookie) {
    WireWriter w = BeginPacket(type, cookie);
    if (body) body(w);
    return w.Take();
}

void RawRealtimeService::SendRaw(const std::vector<uint8_t>& packet, Channel channel) {
    mTransport->Send(mConnection, channel, packet);
}

void RawRealtimeService::Send(Msg type, const Body& body) {
    SendRaw(Packet(type, body));
}

void RawRealtimeService::Welcome() {
    Send(Msg::Welcome, [](WireWriter& w) {
        w.U32(5000);
        w.Str("raw-user");
    });
}

void RawRealtimeService::JoinRoom(int32_t localActor, const std::vector<int32_t>& others) {
    RoomSnapshot s;
    s.name = "raw";
    s.localActor = localActor;
    s.masterActor = localActor;
    // JoinRoom(1, {2, 3}) yields members 1 "me", 2 "p2" and 3 "p3".
    s.members.push_back({localActor, "me", "raw-user", {}, false});
    for (int32_t actor : others)
        s.members.push_back({actor, "p" + std::to_string(actor), "u" + std::to_string(actor), {}, false});
    Send(Msg::RoomJoined, [&](WireWriter& w) {
        w.Bool(true);
        Write(w, s);
    });
}

}  // namespace tumbleroo::test
