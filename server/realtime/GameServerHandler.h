#pragma once
#include <cstdint>
#include <string>

#include "engine/net/Protocol.h"
#include "engine/net/Transport.h"

namespace server::realtime {

class RealtimeServer;

// Who sent a custom operation: the connection and what it said in its Hello.
struct OperationContext {
    engine::net::ConnectionId connection = 0;
    std::string userId;
    std::string nickname;
    std::string appId;
    std::string gameVersion;
    std::string address;  // the host the connection comes from
};

// The game server plugs in here: every custom operation (a code that is not one of the client
// library's own) is handed to it. It answers through RealtimeServer::SendOperationResponse, which
// goes to that connection only, at once or later (pushes).
class GameServerHandler {
public:
    virtual ~GameServerHandler() = default;
    virtual void OnOperation(RealtimeServer& server, const OperationContext& ctx, uint8_t code,
                             const engine::net::ParamTable& params) = 0;
    virtual void OnConnectionClosed(engine::net::ConnectionId connection) {}
    // Once per service of the realtime server, after its events: work the handler finished off
    // the loop (password hashes, commits) is answered here.
    virtual void OnService(RealtimeServer& server) {}
};

}  // namespace server::realtime
