#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"
#include "engine/net/Transport.h"

namespace tumbleroo::server::realtime {

class RealtimeServer;
class RoomView;

// Who sent a custom operation: the connection and what it said in its Hello.
struct OperationContext {
    engine::net::ConnectionId connection = 0;
    std::string userId;
    std::string nickname;
    std::string appId;
    std::string gameVersion;
    std::string address;  // the host the connection comes from
};

// Why the service answered a custom operation itself instead of handing it on.
enum class RefusedOperation : uint8_t {
    Malformed,  // its parameters do not parse, or it came on the unreliable channel
    Oversized,  // over the message size limit
    Reserved,   // a code the client library keeps for its own operations
};

// The game server plugs in here: every custom operation (a code that is not one of the client
// library's own) is handed to it. It answers through RealtimeServer::SendOperationResponse, which
// goes to that connection only, at once or later (pushes). The client pairs replies with requests
// by code, in order, so every operation gets exactly one reply, a refused one included.
class GameServerHandler {
public:
    virtual ~GameServerHandler() = default;
    virtual void OnOperation(RealtimeServer& server, const OperationContext& ctx, uint8_t code,
                             const engine::net::ParamTable& params) = 0;
    // Answers an operation the service refused; the default answers with the service's own text.
    virtual void OnRefusedOperation(RealtimeServer& server, const OperationContext& ctx, uint8_t code,
                                    RefusedOperation why);
    virtual void OnConnectionClosed(engine::net::ConnectionId connection) {}

    // What happens in rooms, read-only: every remote call after it was relayed, and every member
    // about to leave its room (left, dropped, or made inactive) while the room still shows it.
    virtual void OnRoomCall(const RoomView& room, int32_t actor, int32_t viewId, const std::string& method,
                            const std::vector<engine::net::Value>& args) {}
    virtual void OnLeavingRoom(const RoomView& room, int32_t actor) {}
    // Once per service of the realtime server, after its events: work the handler finished off
    // the loop (password hashes, commits) is answered here.
    virtual void OnService(RealtimeServer& server) {}
};

}  // namespace tumbleroo::server::realtime
