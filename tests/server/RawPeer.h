#pragma once
// A hand-made connection to the realtime or chat service of a harness, for sending what no honest
// client would: reserved codes, oversized packets, forged Hellos. Header and cookie are added here;
// the harness's frames move the packets.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/MemoryTransport.h"
#include "engine/net/Protocol.h"

namespace tumbleroo::test {

class RawPeer {
public:
    RawPeer(engine::net::MemoryNetwork& net, uint16_t port) : mTransport(net.Connect(port)) {}

    // The first packet; the cookie comes back in the Welcome (welcomeType) and goes into every later one.
    void Hello(uint8_t helloType, uint8_t welcomeType, const std::vector<std::string>& fields) {
        mWelcome = welcomeType;
        engine::net::WireWriter w;
        for (const auto& f : fields) w.Str(f);
        SendPacket(helloType, 0, w.Data());
    }
    void Send(uint8_t type, const engine::net::WireWriter& payload,
              engine::net::Channel ch = engine::net::Channel::Reliable) {
        SendPacket(type, cookie, payload.Data(), ch);
    }
    void Operation(uint8_t code, const engine::net::ParamTable& params,
                   engine::net::Channel ch = engine::net::Channel::Reliable) {
        engine::net::WireWriter w;
        w.U8(code);
        w.Params(params);
        Send(static_cast<uint8_t>(engine::net::Msg::Operation), w, ch);
    }

    // Takes what arrived since the last call into `received` (type byte first, header stripped).
    void Poll() {
        engine::net::TransportEvent ev;
        while (mTransport->Poll(ev)) {
            if (ev.kind == engine::net::TransportEvent::Kind::Disconnected) closed = true;
            if (ev.kind != engine::net::TransportEvent::Kind::Received ||
                ev.data.size() < engine::net::kHeaderSize)
                continue;
            const uint32_t c =
                ev.data[1] | ev.data[2] << 8 | ev.data[3] << 16 | static_cast<uint32_t>(ev.data[4]) << 24;
            if (ev.data[0] == mWelcome) cookie = c;
            std::vector<uint8_t> body{ev.data[0]};
            body.insert(body.end(), ev.data.begin() + engine::net::kHeaderSize, ev.data.end());
            received.push_back(std::move(body));
        }
    }
    std::vector<engine::net::OperationResponse> Responses() const {
        std::vector<engine::net::OperationResponse> out;
        for (const auto& p : received) {
            if (p[0] != static_cast<uint8_t>(engine::net::Msg::OperationResponse)) continue;
            engine::net::WireReader r(std::span<const uint8_t>(p).subspan(1));
            engine::net::OperationResponse resp;
            engine::net::Read(r, resp);
            if (r.Done()) out.push_back(resp);
        }
        return out;
    }
    size_t Count(uint8_t type) const {
        size_t n = 0;
        for (const auto& p : received) n += p[0] == type;
        return n;
    }

    uint32_t cookie = 0;
    bool closed = false;
    std::vector<std::vector<uint8_t>> received;

private:
    void SendPacket(uint8_t type, uint32_t c, const std::vector<uint8_t>& payload,
                    engine::net::Channel ch = engine::net::Channel::Reliable) {
        engine::net::WireWriter w;
        w.U8(type);
        w.U32(c);
        std::vector<uint8_t> packet = w.Take();
        packet.insert(packet.end(), payload.begin(), payload.end());
        mTransport->Send(ch, packet);
        mTransport->Flush();
    }

    std::unique_ptr<engine::net::ClientTransport> mTransport;
    uint8_t mWelcome = 0;
};

}  // namespace tumbleroo::test
