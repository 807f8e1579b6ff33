/*
 * Speaks the client's side of the protocol by hand, so that tests can send packets of their own
 * making. Each frame of Run calls the step function, which moves the network on, and then Pump,
 * which stores the arrived packets and picks out the cookie, the actor number and a disconnect.
 * The constructors greet first, and wait for the cookie or the end of the connection. Nothing here
 * empties the stored packets, so Count, Failures and the room calls look back over the whole
 * connection.
 */
#include "tests/support/net/HostilePeer.h"

#include <algorithm>

#include <fmt/format.h>

#include "tests/support/net/NetCluster.h"

namespace tumbleroo::test {

using namespace engine::net;

HostilePeer::HostilePeer(NetCluster& cluster, const std::string& userId, const std::string& nickname)
    : HostilePeer(
          cluster.Network().Connect(5055), [&cluster] { cluster.Frame(); }, userId, nickname) {}

HostilePeer::HostilePeer(std::unique_ptr<ClientTransport> transport, std::function<void()> step,
                         const std::string& userId, const std::string& nickname)
    : mTransport(std::move(transport)), mStep(std::move(step)) {
    Greet(userId, nickname);
}

void HostilePeer::Greet(const std::string& userId, const std::string& nickname) {
    Run(2);
    WireWriter h = BeginPacket(Msg::Hello, 0);
    h.Str("tumbleroo");
    h.Str("1.0");
    h.Str(userId);
    h.Str(nickname);
    Send(h);
    RunUntil([&] { return cookie != 0 || closed; });
}

void HostilePeer::Send(const WireWriter& w, Channel ch) {
    SendBytes(w.Data(), ch);
}

void HostilePeer::SendBytes(std::span<const uint8_t> bytes, Channel ch) {
    mTransport->Send(ch, bytes);
    mTransport->Flush();
}

void HostilePeer::Pump() {
    TransportEvent e;
    while (mTransport->Poll(e)) {
        if (e.kind == TransportEvent::Kind::Disconnected) closed = true;
        // Skips disconnects as well as packets too short for a header, which the slicing below
        // relies on.
        if (e.kind != TransportEvent::Kind::Received || e.data.size() < kHeaderSize) continue;
        auto type = static_cast<Msg>(e.data[0]);
        std::vector<uint8_t> payload(e.data.begin() + kHeaderSize, e.data.end());
        // Four bytes, lowest first: 78 56 34 12 gives 0x12345678. The top byte is cast before its
        // shift, since a shifted int could run into the sign bit.
        if (type == Msg::Welcome)
            cookie = e.data[1] | e.data[2] << 8 | e.data[3] << 16 | static_cast<uint32_t>(e.data[4]) << 24;
        if (type == Msg::RoomJoined) {
            WireReader r(payload);
            // Read only to get past it to the snapshot.
            r.Bool();
            RoomSnapshot s;
            Read(r, s);
            if (r.Done()) actor = s.localActor;
        }
        received.push_back({type, std::move(payload)});
    }
}

void HostilePeer::Run(size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        mStep();
        Pump();
    }
}

bool HostilePeer::RunUntil(const std::function<bool()>& pred, size_t maxFrames) {
    // Asks before each frame, so a condition that already holds costs no frame; the return asks
    // once more after the last.
    for (size_t i = 0; i < maxFrames && !pred(); ++i) Run(1);
    return pred();
}

bool HostilePeer::JoinRoom(const std::string& name) {
    WireWriter w = Begin(Msg::JoinRoom);
    w.Str(name);
    w.Bool(false);
    Send(w);
    return RunUntil([&] { return Count(Msg::RoomJoined) > 0 || Count(Msg::OperationFailed) > 0; }) &&
           Count(Msg::RoomJoined) > 0;
}

bool HostilePeer::CreateRoom(const std::string& name, const RoomOptions& options) {
    WireWriter w = Begin(Msg::CreateRoom);
    w.Str(name);
    Write(w, options);
    Send(w);
    // The creator too is told by RoomJoined; a refusal ends the wait early and gives false.
    return RunUntil([&] { return Count(Msg::RoomJoined) > 0 || Count(Msg::OperationFailed) > 0; }) &&
           Count(Msg::RoomJoined) > 0;
}

size_t HostilePeer::Count(Msg m) const {
    return static_cast<size_t>(
        std::count_if(received.begin(), received.end(), [m](const Packet& p) { return p.type == m; }));
}

std::vector<std::string> HostilePeer::Failures() const {
    std::vector<std::string> out;
    for (const Packet& p : received) {
        if (p.type != Msg::OperationFailed) continue;
        WireReader r(p.payload);
        uint8_t op = r.U8();
        int64_t code = r.VarI();
        std::string message = r.Str();
        out.push_back(fmt::format("{} {}: {}", op, code, message));
    }
    return out;
}

}  // namespace tumbleroo::test
