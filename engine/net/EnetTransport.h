#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/Transport.h"

namespace engine::net {

// Limits handed to ENet itself, lowered from its defaults (32 MB) so that a peer cannot make the
// host buffer much: a packet above maxPacketSize is refused by ENet before we see it.
struct EnetLimits {
    size_t maxPacketSize = 64 * 1024;
    size_t maxWaitingData = 256 * 1024;
    size_t maxPeers = 1024;
};

// ENet over UDP: channel 0 reliable and ordered, channel 1 unreliable and sequenced.
// Null when the address cannot be bound (port taken) or ENet cannot start.
std::unique_ptr<ServerTransport> ListenEnet(const std::string& address, uint16_t port,
                                            const EnetLimits& limits = {});
std::unique_ptr<ClientTransport> ConnectEnet(const std::string& address, uint16_t port,
                                             const EnetLimits& limits = {});
TransportFactory EnetFactory(const EnetLimits& limits = {});
// The port a server transport made by ListenEnet is bound to (for port 0: the one the system chose).
uint16_t EnetBoundPort(const ServerTransport& server);

}  // namespace engine::net
