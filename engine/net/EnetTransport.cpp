/*
 * Carries the engine's transports over ENet, as a server with many peers or a client with one, and
 * lets a thread sleep until a server socket has data. Poll drives the ENet host without waiting
 * and turns ENet events into transport events one at a time, while sent packets queue until a Poll
 * or Flush moves them. The server finds a connection through the id stored in the peer's data
 * pointer, where 0 marks a peer already let go. Packet free callbacks keep the count behind each
 * connection's backlog.
 */
#include "engine/net/EnetTransport.h"

#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace engine::net {

namespace {

bool InitEnet() {
    // Process-wide library start-up, done once and never undone (ENet keeps no per-host globals).
    static std::once_flag once;
    static bool ok = false;
    // The outcome is remembered, so after a failed start every later call returns false without
    // trying again.
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

enet_uint32 PacketFlags(Channel ch) {
    // Without a flag ENet sends unreliably but in sequence: a packet that arrives after a newer
    // one is discarded.
    return ch == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
}

void ApplyLimits(ENetHost* host, const EnetLimits& limits) {
    host->maximumPacketSize = limits.maxIncomingPacketSize;
    host->maximumWaitingData = limits.maxWaitingData;
    // The cap of 2^30 keeps the size within int, which the socket option takes.
    auto bytes = static_cast<int>(std::min<size_t>(limits.socketBufferBytes, 1u << 30));
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, bytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, bytes);
}

// Packets of one connection that ENet still holds (queued, or sent and not yet acknowledged),
// counted through the packets' free callback. It outlives the connection while ENet holds any.
struct InFlight {
    // Raised in SendPacket and lowered in OnPacketFreed.
    size_t packets = 0;
    // Set once the connection is gone; from then on, whoever sees the count at zero deletes the
    // object.
    bool closed = false;
};

void OnPacketFreed(ENetPacket* packet) {
    auto* f = static_cast<InFlight*>(packet->userData);
    if (!f) return;
    --f->packets;
    if (f->closed && f->packets == 0) delete f;
}

// Gives up the connection's hold, so f must not be used afterwards. With 3 packets still held, the
// object lives on until OnPacketFreed handles the third.
void Close(InFlight* f) {
    f->closed = true;
    if (f->packets == 0) delete f;
}

// ENet checks one size for both directions against the host's maximumPacketSize, so a packet
// larger than what the host takes in is sent with the bound lifted for the one call.
bool SendPacket(ENetHost* host, ENetPeer* peer, Channel ch, std::span<const uint8_t> data,
                const EnetLimits& limits, InFlight* counter) {
    if (data.size() > limits.maxOutgoingPacketSize) return false;
    ENetPacket* p = enet_packet_create(data.data(), data.size(), PacketFlags(ch));
    if (!p) return false;
    if (counter) {
        p->userData = counter;
        p->freeCallback = OnPacketFreed;
        // Counted before the send because a failed send destroys the packet, which runs
        // OnPacketFreed and takes this one off again.
        ++counter->packets;
    }
    size_t incoming = host->maximumPacketSize;
    host->maximumPacketSize = std::max(incoming, data.size());
    int rc = enet_peer_send(peer, static_cast<enet_uint8>(ch), p);
    host->maximumPacketSize = incoming;
    // ENet takes ownership only on success, so a refused packet has to be freed here.
    if (rc != 0) {
        enet_packet_destroy(p);
        return false;
    }
    return true;
}

class EnetServer final : public ServerTransport {
public:
    EnetServer(ENetHost* host, const EnetLimits& limits) : mHost(host), mLimits(limits) {}
    ~EnetServer() override {
        for (auto& [id, c] : mPeers) enet_peer_disconnect_now(c.peer, 0);
        enet_host_flush(mHost);
        // Destroying the host frees the packets it still holds, and their callbacks write to the
        // counters. The counters must therefore still exist here; Close releases them afterwards.
        enet_host_destroy(mHost);
        for (auto& [id, c] : mPeers) Close(c.inFlight);
    }

    bool Poll(TransportEvent& out) override {
        ENetEvent ev;
        // Zero means no event and a negative value an error; both end the loop. Events of peers
        // already let go are skipped with continue.
        while (enet_host_service(mHost, &ev, 0) > 0) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    // Ids start at 1, which leaves 0 free to mean no connection in IdOf.
                    ConnectionId id = mNextId++;
                    ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                    // A peer that stops acknowledging reliable data is dropped after 5 to 10
                    // seconds; the 0 selects ENet's default retry limit.
                    enet_peer_timeout(ev.peer, 0, 5000, 10000);
                    mPeers[id] = {ev.peer, new InFlight};
                    out = {TransportEvent::Kind::Connected, id, Channel::Reliable, {}};
                    return true;
                }
                case ENET_EVENT_TYPE_RECEIVE: {
                    ConnectionId id = IdOf(ev.peer);
                    out.kind = TransportEvent::Kind::Received;
                    out.connection = id;
                    // Send uses the enum value as the ENet channel number, so this mapping relies
                    // on Reliable being 0.
                    out.channel = ev.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
                    // Copied out because the packet's memory is released on the next line.
                    out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                    enet_packet_destroy(ev.packet);
                    // Late data from a connection ended by Disconnect. The test comes after the
                    // destroy so that the packet is still freed.
                    if (id == 0) continue;
                    return true;
                }
                case ENET_EVENT_TYPE_DISCONNECT: {
                    ConnectionId id = IdOf(ev.peer);
                    if (id == 0) continue;  // one we ended ourselves
                    // Forgotten before it is reported, so a Send to this id in response returns
                    // false.
                    Forget(id);
                    out = {TransportEvent::Kind::Disconnected, id, Channel::Reliable, {}};
                    return true;
                }
                default:
                    break;
            }
        }
        return false;
    }

    bool Send(ConnectionId c, Channel ch, std::span<const uint8_t> data) override {
        auto it = mPeers.find(c);
        if (it == mPeers.end()) return false;
        return SendPacket(mHost, it->second.peer, ch, data, mLimits, it->second.inFlight);
    }

    void Disconnect(ConnectionId c) override {
        auto it = mPeers.find(c);
        if (it == mPeers.end()) return;
        // Clearing the id makes Poll swallow the peer's remaining events, so the caller gets no
        // Disconnected for an end it asked for itself.
        it->second.peer->data = nullptr;
        // Lets queued packets go out first, which is why the InFlight counter can outlive the map
        // entry.
        enet_peer_disconnect_later(it->second.peer, 0);
        Forget(c);
    }

    // Counts packets, not bytes, and gives 0 for an unknown connection.
    size_t Backlog(ConnectionId c) const override {
        auto it = mPeers.find(c);
        return it == mPeers.end() ? 0 : it->second.inFlight->packets;
    }

    void Flush() override { enet_host_flush(mHost); }

    std::string PeerAddress(ConnectionId c) const override {
        auto it = mPeers.find(c);
        if (it == mPeers.end()) return {};
        char text[64] = {};
        if (enet_address_get_host_ip(&it->second.peer->address, text, sizeof text) != 0) return {};
        return text;
    }

    uint16_t Port() const { return mHost->address.port; }
    int Socket() const { return static_cast<int>(mHost->socket); }

private:
    struct Connection {
        ENetPeer* peer = nullptr;
        InFlight* inFlight = nullptr;
    };

    static ConnectionId IdOf(ENetPeer* p) {
        return static_cast<ConnectionId>(reinterpret_cast<uintptr_t>(p->data));
    }
    void Forget(ConnectionId c) {
        auto it = mPeers.find(c);
        if (it == mPeers.end()) return;
        Close(it->second.inFlight);
        mPeers.erase(it);
    }

    // Owned: the destructor destroys it.
    ENetHost* mHost;
    EnetLimits mLimits;
    ConnectionId mNextId = 1;
    std::map<ConnectionId, Connection> mPeers;
};

class EnetClient final : public ClientTransport {
public:
    EnetClient(ENetHost* host, ENetPeer* peer, const EnetLimits& limits)
        : mHost(host), mPeer(peer), mLimits(limits) {}
    ~EnetClient() override {
        // mPeer is null once either side has ended the connection; then only the host is left to
        // release.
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
                    // ENet also raises this event when a connection attempt fails, so a caller
                    // sees Disconnected without a Connected before it. Clearing the peer makes
                    // later Poll and Send calls return false.
                    mPeer = nullptr;
                    out = {TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}};
                    return true;
                default:
                    break;
            }
        }
        return false;
    }

    bool Send(Channel ch, std::span<const uint8_t> data) override {
        return mPeer && SendPacket(mHost, mPeer, ch, data, mLimits, nullptr);
    }

    void Disconnect() override {
        if (!mPeer) return;
        // Drops whatever is still queued and raises no event, so call Flush first if the last
        // packets matter, as ChatClient::Disconnect does with its Goodbye.
        enet_peer_disconnect_now(mPeer, 0);
        enet_host_flush(mHost);
        mPeer = nullptr;
    }

    void Flush() override { enet_host_flush(mHost); }

private:
    ENetHost* mHost;
    ENetPeer* mPeer;
    EnetLimits mLimits;
};

}  // namespace

std::unique_ptr<ServerTransport> ListenEnet(const std::string& address, uint16_t port,
                                            const EnetLimits& limits) {
    if (!InitEnet()) return nullptr;
    ENetAddress addr;
    // A literal IP address is tried first; a name lookup, which can block, happens only when that
    // fails.
    if (enet_address_set_host_ip(&addr, address.c_str()) != 0 &&
        enet_address_set_host(&addr, address.c_str()) != 0)
        return nullptr;
    addr.port = port;
    // Two channels, one per Channel value used here, and no bandwidth limit in either direction.
    ENetHost* host = enet_host_create(&addr, limits.maxPeers, 2, 0, 0);
    if (!host) return nullptr;
    ApplyLimits(host, limits);
    if (port == 0) {
        // ENet leaves the chosen port unknown; ask the socket.
        ENetAddress bound;
        if (enet_socket_get_address(host->socket, &bound) == 0) host->address.port = bound.port;
    }
    return std::make_unique<EnetServer>(host, limits);
}

// The result is not connected yet: the handshake runs during Poll, which reports Connected or
// Disconnected.
std::unique_ptr<ClientTransport> ConnectEnet(const std::string& address, uint16_t port,
                                             const EnetLimits& limits) {
    if (!InitEnet()) return nullptr;
    ENetAddress addr;
    if (enet_address_set_host_ip(&addr, address.c_str()) != 0 &&
        enet_address_set_host(&addr, address.c_str()) != 0)
        return nullptr;
    addr.port = port;
    // Connecting takes up a peer slot, so there must be at least one even when maxPeers is 0.
    ENetHost* host = enet_host_create(nullptr, std::max<size_t>(1, limits.maxPeers), 2, 0, 0);
    if (!host) return nullptr;
    ApplyLimits(host, limits);
    ENetPeer* peer = enet_host_connect(host, &addr, 2, 0);
    if (!peer) {
        // No EnetClient owns the host yet, so it has to be released by hand.
        enet_host_destroy(host);
        return nullptr;
    }
    return std::make_unique<EnetClient>(host, peer, limits);
}

TransportFactory EnetFactory(const EnetLimits& limits) {
    // Limits are captured by value, so the factory may outlive the object it was made from.
    return [limits](const std::string& address, uint16_t port) { return ConnectEnet(address, port, limits); };
}

uint16_t EnetBoundPort(const ServerTransport& server) {
    auto* s = dynamic_cast<const EnetServer*>(&server);
    return s ? s->Port() : 0;
}

SocketWait::SocketWait() {
    int fds[2];
    // Non-blocking mode is required at both ends: Wait reads until the pipe is empty, and Wake
    // must not stall when it is full.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        mWakeRead = fds[0];
        mWakeWrite = fds[1];
    }
}

SocketWait::~SocketWait() {
    if (mWakeRead >= 0) close(mWakeRead);
    if (mWakeWrite >= 0) close(mWakeWrite);
}

void SocketWait::Watch(const ServerTransport& server) {
    // Stores the bare descriptor, so the server must outlive the waits. Transports of other kinds
    // are ignored.
    if (auto* s = dynamic_cast<const EnetServer*>(&server)) mSockets.push_back(s->Socket());
}

void SocketWait::Wait(uint32_t timeoutMs) {
    pollfd fds[kMaxWatched + 1];
    nfds_t n = 0;
    // Sockets beyond kMaxWatched are left out; the extra array slot is reserved for the wake pipe.
    for (int s : mSockets)
        if (n < kMaxWatched) fds[n++] = {s, POLLIN, 0};
    if (mWakeRead >= 0) fds[n++] = {mWakeRead, POLLIN, 0};
    if (poll(fds, n, static_cast<int>(timeoutMs)) <= 0) return;
    // The pipe was added last, so its entry is always at n - 1.
    if (mWakeRead >= 0 && (fds[n - 1].revents & POLLIN)) {
        char drain[64];
        // Emptying the pipe merges several wake-ups into one; otherwise leftover bytes would make
        // the next Wait return at once.
        while (read(mWakeRead, drain, sizeof drain) > 0) {
        }
    }
}

// The byte stays in the pipe until read, so a wake-up sent just before Wait begins is not lost.
void SocketWait::Wake() {
    if (mWakeWrite < 0) return;
    char one = 1;
    // A full pipe already holds a wake-up; nothing more to do then.
    [[maybe_unused]] ssize_t n = write(mWakeWrite, &one, 1);
}

}  // namespace engine::net
