#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"

namespace engine::net {

using ConnectionId = uint32_t;

struct TransportEvent {
    enum class Kind : uint8_t { Connected, Received, Disconnected };
    Kind kind = Kind::Received;
    ConnectionId connection = 0;  // server side: which client; client side: always 0
    Channel channel = Channel::Reliable;
    std::vector<uint8_t> data;
};

// The server's side of a transport: many connections, polled from the service's own loop.
class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    // Next event, or false when none is waiting. Never blocks.
    virtual bool Poll(TransportEvent& out) = 0;
    // False when the packet was not taken (the connection is gone, or the packet is over the
    // transport's size bound): the caller logs it.
    virtual bool Send(ConnectionId c, Channel ch, std::span<const uint8_t> data) = 0;
    // Ends a connection; its Disconnected event is not reported back.
    virtual void Disconnect(ConnectionId c) = 0;
    // Packets queued towards the connection and not yet taken by it (the outgoing backlog).
    virtual size_t Backlog(ConnectionId c) const = 0;
    virtual void Flush() = 0;
    // The host a connection comes from (no port), for limits that must outlast one connection.
    virtual std::string PeerAddress(ConnectionId c) const = 0;
};

// The client's side: one connection to one server.
class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    virtual bool Poll(TransportEvent& out) = 0;
    virtual bool Send(Channel ch, std::span<const uint8_t> data) = 0;
    virtual void Disconnect() = 0;
    virtual void Flush() = 0;
};

// Makes a client transport towards address:port; null when it cannot even start.
using TransportFactory =
    std::function<std::unique_ptr<ClientTransport>(const std::string& address, uint16_t port)>;

}  // namespace engine::net
