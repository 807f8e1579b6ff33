#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Transport.h"

namespace engine::net {

// Limits handed to ENet itself, lowered from its defaults (32 MB) so that a peer cannot make the
// host buffer much. ENet refuses an incoming packet above maxIncomingPacketSize before we see it;
// Send refuses one above maxOutgoingPacketSize (ENet fragments anything larger than a datagram).
// A server takes small packets and sends large ones (a room snapshot, a room list); a client the
// other way round, so the two sides have their own defaults.
//
// socketBufferBytes sizes the UDP socket's kernel buffers (capped by the system's rmem_max and
// wmem_max). ENet drops a datagram without a word when the send buffer is full and the kernel drops
// what does not fit the receive buffer; ENet's own 256 KB hold about a hundred full datagrams, far
// fewer than a server sends to a thousand clients in one flush, and the resends that follow make
// peers time out. A server's socket therefore gets megabytes.
struct EnetLimits {
    size_t maxIncomingPacketSize = 64 * 1024;
    size_t maxOutgoingPacketSize = 4 * 1024 * 1024;
    size_t maxWaitingData = 256 * 1024;
    size_t maxPeers = 1024;
    size_t socketBufferBytes = 8 * 1024 * 1024;

    static EnetLimits Server() { return {}; }
    static EnetLimits Client() { return {4 * 1024 * 1024, 64 * 1024, 8 * 1024 * 1024, 1, 256 * 1024}; }
};

// ENet over UDP: channel 0 reliable and ordered, channel 1 unreliable and sequenced.
// Null when the address cannot be bound (port taken) or ENet cannot start.
std::unique_ptr<ServerTransport> ListenEnet(const std::string& address, uint16_t port,
                                            const EnetLimits& limits = EnetLimits::Server());
std::unique_ptr<ClientTransport> ConnectEnet(const std::string& address, uint16_t port,
                                             const EnetLimits& limits = EnetLimits::Client());
TransportFactory EnetFactory(const EnetLimits& limits = EnetLimits::Client());
// The port a server transport made by ListenEnet is bound to (for port 0: the one the system chose).
uint16_t EnetBoundPort(const ServerTransport& server);

// Sleeps a server loop until one of the watched ENet servers has a datagram waiting, Wake() is
// called (from any thread: a worker handing back a result), or the timeout passes. A loop that
// waits here instead of sleeping a fixed time costs nothing while idle and answers at once.
class SocketWait {
public:
    SocketWait();
    ~SocketWait();
    SocketWait(const SocketWait&) = delete;
    SocketWait& operator=(const SocketWait&) = delete;

    // A server made by ListenEnet; others (and any past kMaxWatched) are ignored.
    static constexpr size_t kMaxWatched = 8;
    void Watch(const ServerTransport& server);
    void Wait(uint32_t timeoutMs);
    void Wake();

private:
    std::vector<int> mSockets;
    int mWakeRead = -1, mWakeWrite = -1;
};

}  // namespace engine::net
