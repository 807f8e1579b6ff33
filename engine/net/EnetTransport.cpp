#include "engine/net/EnetTransport.h"

#include <enet/enet.h>

#include <map>
#include <mutex>

namespace engine::net {

namespace {

bool InitEnet() {
    // Process-wide library start-up, done once and never undone (ENet keeps no per-host globals).
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

enet_uint32 PacketFlags(Channel ch) {
    return ch == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
}

void ApplyLimits(ENetHost* host, const EnetLimits& limits) {
    host->maximumPacketSize = limits.maxPacketSize;
    host->maximumWaitingData = limits.maxWaitingData;
}

class EnetServer final : public ServerTransport {
public:
    explicit EnetServer(ENetHost* host) : mHost(host) {}
    ~EnetServer() override {
        for (auto& [id, peer] : mPeers) enet_peer_disconnect_now(peer, 0);
        enet_host_flush(mHost);
        enet_host_destroy(mHost);
    }

    bool Poll(TransportEvent& out) override {
        ENetEvent ev;
        while (enet_host_service(mHost, &ev, 0) > 0) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    ConnectionId id = mNextId++;
                    ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                    enet_peer_timeout(ev.peer, 0, 5000, 10000);
                    mPeers[id] = ev.peer;
                    out = {TransportEvent::Kind::Connected, id, Channel::Reliable, {}};
                    return true;
                }
                case ENET_EVENT_TYPE_RECEIVE: {
                    ConnectionId id = IdOf(ev.peer);
                    out.kind = TransportEvent::Kind::Received;
                    out.connection = id;
                    out.channel = ev.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
                    out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                    enet_packet_destroy(ev.packet);
                    if (id == 0) continue;
                    return true;
                }
                case ENET_EVENT_TYPE_DISCONNECT: {
                    ConnectionId id = IdOf(ev.peer);
                    if (id == 0) continue;  // one we ended ourselves
                    mPeers.erase(id);
                    out = {TransportEvent::Kind::Disconnected, id, Channel::Reliable, {}};
                    return true;
                }
                default:
                    break;
            }
        }
        return false;
    }

    void Send(ConnectionId c, Channel ch, std::span<const uint8_t> data) override {
        auto it = mPeers.find(c);
        if (it == mPeers.end()) return;
        ENetPacket* p = enet_packet_create(data.data(), data.size(), PacketFlags(ch));
        if (enet_peer_send(it->second, static_cast<enet_uint8>(ch), p) != 0) enet_packet_destroy(p);
    }

    void Disconnect(ConnectionId c) override {
        auto it = mPeers.find(c);
        if (it == mPeers.end()) return;
        it->second->data = nullptr;
        enet_peer_disconnect_later(it->second, 0);
        mPeers.erase(it);
    }

    size_t Backlog(ConnectionId c) const override {
        auto it = mPeers.find(c);
        if (it == mPeers.end()) return 0;
        ENetPeer* p = it->second;
        size_t n = 0;
        for (ENetListNode* i = enet_list_begin(&p->outgoingCommands);
             i != enet_list_end(&p->outgoingCommands); i = enet_list_next(i))
            ++n;
        for (ENetListNode* i = enet_list_begin(&p->sentReliableCommands);
             i != enet_list_end(&p->sentReliableCommands); i = enet_list_next(i))
            ++n;
        return n;
    }

    void Flush() override { enet_host_flush(mHost); }

    std::string PeerAddress(ConnectionId c) const override {
        auto it = mPeers.find(c);
        if (it == mPeers.end()) return {};
        char text[64] = {};
        if (enet_address_get_host_ip(&it->second->address, text, sizeof text) != 0) return {};
        return text;
    }

    uint16_t Port() const { return mHost->address.port; }

private:
    static ConnectionId IdOf(ENetPeer* p) {
        return static_cast<ConnectionId>(reinterpret_cast<uintptr_t>(p->data));
    }

    ENetHost* mHost;
    ConnectionId mNextId = 1;
    std::map<ConnectionId, ENetPeer*> mPeers;
};

class EnetClient final : public ClientTransport {
public:
    EnetClient(ENetHost* host, ENetPeer* peer) : mHost(host), mPeer(peer) {}
    ~EnetClient() override {
        if (mPeer) {
            enet_peer_disconnect_now(mPeer, 0);
            enet_host_flush(mHost);
        }
        enet_host_destroy(mHost);
    }

    bool Poll(TransportEvent& out) override {
        if (!mPeer) return false;
        ENetEvent ev;
        while (enet_host_service(mHost, &ev, 0) > 0) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    enet_peer_timeout(mPeer, 0, 5000, 10000);
                    out = {TransportEvent::Kind::Connected, 0, Channel::Reliable, {}};
                    return true;
                case ENET_EVENT_TYPE_RECEIVE:
                    out.kind = TransportEvent::Kind::Received;
                    out.connection = 0;
                    out.channel = ev.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
                    out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                    enet_packet_destroy(ev.packet);
                    return true;
                case ENET_EVENT_TYPE_DISCONNECT:
                    mPeer = nullptr;
                    out = {TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}};
                    return true;
                default:
                    break;
            }
        }
        return false;
    }

    void Send(Channel ch, std::span<const uint8_t> data) override {
        if (!mPeer) return;
        ENetPacket* p = enet_packet_create(data.data(), data.size(), PacketFlags(ch));
        if (enet_peer_send(mPeer, static_cast<enet_uint8>(ch), p) != 0) enet_packet_destroy(p);
    }

    void Disconnect() override {
        if (!mPeer) return;
        enet_peer_disconnect_now(mPeer, 0);
        enet_host_flush(mHost);
        mPeer = nullptr;
    }

    void Flush() override { enet_host_flush(mHost); }

private:
    ENetHost* mHost;
    ENetPeer* mPeer;
};

}  // namespace

std::unique_ptr<ServerTransport> ListenEnet(const std::string& address, uint16_t port,
                                            const EnetLimits& limits) {
    if (!InitEnet()) return nullptr;
    ENetAddress addr;
    if (enet_address_set_host_ip(&addr, address.c_str()) != 0 &&
        enet_address_set_host(&addr, address.c_str()) != 0)
        return nullptr;
    addr.port = port;
    ENetHost* host = enet_host_create(&addr, limits.maxPeers, 2, 0, 0);
    if (!host) return nullptr;
    ApplyLimits(host, limits);
    if (port == 0) {
        // ENet leaves the chosen port unknown; ask the socket.
        ENetAddress bound;
        if (enet_socket_get_address(host->socket, &bound) == 0) host->address.port = bound.port;
    }
    return std::make_unique<EnetServer>(host);
}

std::unique_ptr<ClientTransport> ConnectEnet(const std::string& address, uint16_t port,
                                             const EnetLimits& limits) {
    if (!InitEnet()) return nullptr;
    ENetAddress addr;
    if (enet_address_set_host_ip(&addr, address.c_str()) != 0 &&
        enet_address_set_host(&addr, address.c_str()) != 0)
        return nullptr;
    addr.port = port;
    ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!host) return nullptr;
    ApplyLimits(host, limits);
    ENetPeer* peer = enet_host_connect(host, &addr, 2, 0);
    if (!peer) {
        enet_host_destroy(host);
        return nullptr;
    }
    return std::make_unique<EnetClient>(host, peer);
}

TransportFactory EnetFactory(const EnetLimits& limits) {
    return [limits](const std::string& address, uint16_t port) { return ConnectEnet(address, port, limits); };
}

uint16_t EnetBoundPort(const ServerTransport& server) {
    auto* s = dynamic_cast<const EnetServer*>(&server);
    return s ? s->Port() : 0;
}

}  // namespace engine::net
