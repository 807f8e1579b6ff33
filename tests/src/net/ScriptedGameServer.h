#pragma once
// A stand-in for the game server behind the realtime service: it records every operation it gets
// and answers each by the script of its code, at once or when the test releases it, so a test can
// craft any reply (errors, bad bytes, missing records) and any push.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"
#include "engine/proto/Codec.h"
#include "server/realtime/GameServerHandler.h"
#include "server/realtime/RealtimeServer.h"

namespace tumbleroo::test {

struct ReceivedOperation {
    std::uint8_t code = 0;
    engine::net::ParamTable params;

    std::string Account() const {
        auto it = params.find(0);
        const std::string* s = it == params.end() ? nullptr : it->second.Get<std::string>();
        return s ? *s : "<none>";
    }
    template <class T>
    std::optional<T> Record() const {
        auto it = params.find(1);
        const engine::net::Bytes* b = it == params.end() ? nullptr : it->second.Get<engine::net::Bytes>();
        if (!b) return std::nullopt;
        T record;
        if (!engine::proto::Decode(std::string_view(reinterpret_cast<const char*>(b->data()), b->size()),
                                   record))
            return std::nullopt;
        return record;
    }
};

class ScriptedGameServer : public tumbleroo::server::realtime::GameServerHandler {
public:
    using Script = std::function<engine::net::OperationResponse(const ReceivedOperation&)>;

    explicit ScriptedGameServer(tumbleroo::server::realtime::RealtimeServer& server) : mServer(server) {
        mServer.SetGameServerHandler(this);
    }
    ~ScriptedGameServer() override { mServer.SetGameServerHandler(nullptr); }

    // The answer to every operation of code; without one an operation gets an empty success reply.
    void On(std::uint8_t code, Script script) { mScripts[code] = std::move(script); }
    // While held, replies wait until Release (in the order their operations came).
    void Hold(bool hold) { mHold = hold; }
    void Release() {
        while (!mHeld.empty()) {
            mServer.SendOperationResponse(mHeld.front().first, mHeld.front().second);
            mHeld.pop_front();
        }
    }
    // Sends a response that answers no operation (a push, or a reply nobody asked for).
    void Push(const engine::net::OperationResponse& r) { mServer.SendOperationResponse(mLastConnection, r); }

    const std::vector<ReceivedOperation>& Received() const { return mReceived; }

    void OnOperation(tumbleroo::server::realtime::RealtimeServer& server, const tumbleroo::server::realtime::OperationContext& ctx,
                     std::uint8_t code, const engine::net::ParamTable& params) override {
        mLastConnection = ctx.connection;
        mReceived.push_back({code, params});
        engine::net::OperationResponse reply;
        if (auto it = mScripts.find(code); it != mScripts.end()) reply = it->second(mReceived.back());
        reply.code = code;
        if (mHold)
            mHeld.emplace_back(ctx.connection, reply);
        else
            server.SendOperationResponse(ctx.connection, reply);
    }

private:
    tumbleroo::server::realtime::RealtimeServer& mServer;
    std::map<std::uint8_t, Script> mScripts;
    std::vector<ReceivedOperation> mReceived;
    std::deque<std::pair<engine::net::ConnectionId, engine::net::OperationResponse>> mHeld;
    engine::net::ConnectionId mLastConnection = 0;
    bool mHold = false;
};

// A reply or push carrying record under key 1.
template <class T>
engine::net::OperationResponse ReplyWith(std::uint8_t code, const T& record) {
    engine::net::OperationResponse r;
    r.code = code;
    std::string bytes = engine::proto::Encode(record);
    r.parameters[1] = engine::net::Value(engine::net::Bytes(bytes.begin(), bytes.end()));
    return r;
}

}  // namespace tumbleroo::test
