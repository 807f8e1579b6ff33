/*
 * Builds the default reply to an operation the service refused: it echoes the operation's code,
 * uses the same error code for every reason, and lets the text tell the reasons apart.
 */
#include "server/realtime/GameServerHandler.h"

#include "server/realtime/RealtimeServer.h"

namespace tumbleroo::server::realtime {

void GameServerHandler::OnRefusedOperation(RealtimeServer& server, const OperationContext& ctx, uint8_t code,
                                           RefusedOperation why) {
    engine::net::OperationResponse r;
    r.code = code;
    r.returnCode = engine::net::ErrorCode::OperationInvalid;
    // Malformed is the last branch, so it has no test of its own.
    r.debugMessage = why == RefusedOperation::Oversized  ? "operation too large"
                     : why == RefusedOperation::Reserved ? "reserved operation code"
                                                         : "malformed operation";
    server.SendOperationResponse(ctx.connection, r);
}

}  // namespace tumbleroo::server::realtime
