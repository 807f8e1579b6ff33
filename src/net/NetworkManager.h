#pragma once
// The session component: one per run, published through Instance. It carries the game server's
// request and reply protocol over the realtime client's custom operations, and (in its session part)
// the connection, lobby, rooms, teams and reconnection.
//
// Protocol, client to server: operation code = EOpCode, parameter 0 (Account) the cached account or
// "", parameter 1 (Data) the request record's bytes, reliable, channel 0. Server to client: one reply
// per request with the same code, in the order sent, carrying an error text (empty on success) and
// the reply record under key 1; and the pushes 23 UserAttrib, 24 Package, 25 PveRecords.
#include <concepts>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/net/RealtimeClient.h"
#include "engine/proto/Codec.h"
#include "src/net/Response.h"
#include "src/net/records/Command.h"
#include "src/net/records/OpCode.h"

namespace game {

class NetworkManager : public engine::Behaviour, public engine::net::RealtimeListener {
public:
    using OnResponse = game::OnResponse;

    // The live session component of the current world, or null.
    static NetworkManager* Instance() { return engine::Published<NetworkManager>::Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Sends request, encoded as its own type, under code and queues response (which may be null) for
    // its reply. Replies of one code come one per request and in order, so several requests of a code
    // may be in flight, each answered in turn.
    template <class T>
    requires std::derived_from<T, RequestCmd>
    void Request(EOpCode code, const T& request, OnResponse response) {
        SendRequest(code, engine::proto::Encode(request), std::move(response));
    }

    // The single entry of every game-server reply and push (the realtime client hands over every
    // operation response that is not one of its own).
    void Response(const engine::net::OperationResponse& response);
    void OnOperationResponse(const engine::net::OperationResponse& response) override { Response(response); }

    // The push handlers, called only by Response.
    void PushUserAttribCmd(const engine::net::ParamTable& param);
    void PushBackPackageCmd(const engine::net::ParamTable& param);
    void PushPveRecordsCmd(const engine::net::ParamTable& param);

    // Drops every pending reply handler (logged). The session calls it when the connection ends: the
    // replies of a lost connection never come, and a stale handler left first in line would take the
    // reply meant for the next request of its code.
    void ClearPendingHandlers();
    // Reply handlers waiting under code (for the loading veil and tests).
    std::size_t PendingHandlers(EOpCode code) const;

    // Text given to a handler when the server failed an operation without saying why.
    static std::string ReturnCodeError(std::int16_t returnCode);
    // Text given to a login or reconnection handler whose reply holds no usable account.
    static constexpr const char* kNoPlayerDataError = "登录数据错误!";

private:
    void SendRequest(EOpCode code, std::string bytes, OnResponse response);
    void Dispatch(OnResponse& handler, const engine::net::OperationResponse& reply);
    engine::net::RealtimeClient* Client() const;

    // Pending reply handlers of each code, first sent first answered. A request without a handler
    // keeps its place with an empty one, so that its reply does not reach the next caller's handler.
    std::map<std::uint8_t, std::deque<OnResponse>> mOpCodeHandlerMap;
};

}  // namespace game
