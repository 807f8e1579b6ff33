// The game-server protocol part of NetworkManager: sending requests, the pending reply handlers,
// and the dispatch of every reply and push. The session part (connection, lobby, rooms, teams,
// reconnection) lives in its own files.
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/net/NetworkService.h"
#include "src/net/Guarded.h"
#include "src/net/LobbyHooks.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/Inventory.h"
#include "src/records/PlayerData.h"
#include "src/records/PveRecords.h"
#include "src/records/UserAttrib.h"
#include "src/ui/framework/BaseWindow.h"
#include "src/ui/framework/Window.h"

namespace game {

namespace {

// The scene object sets the session's settings; the protocol part has none of its own.
const auto kNetworkManagerReg = engine::Reflect<NetworkManager>("NetworkManager")
                                    .Base<engine::Behaviour>()
                                    .Field("Address", &NetworkManager::Address)
                                    .Field("Port", &NetworkManager::Port)
                                    .Field("Version", &NetworkManager::Version)
                                    .Field("ServerConfigUrl", &NetworkManager::ServerConfigUrl)
                                    .Field("UpdateData", &NetworkManager::UpdateData);

// The replies that carry the session token. A reply's text form (code and return code) never shows
// its parameters, so the token cannot reach a log line.
bool CarriesToken(std::uint8_t code) {
    return code == static_cast<std::uint8_t>(EOpCode::RequestLoginCmd) ||
           code == static_cast<std::uint8_t>(EOpCode::RequestReconnectionCmd);
}

std::string CodeName(std::uint8_t code) {
    std::string_view name = ToString(static_cast<EOpCode>(code));
    return name.empty() ? std::to_string(code) : std::string(name);
}

}  // namespace

void NetworkManager::Awake() {
    engine::Published<NetworkManager>::Set(this);
    // One session for the whole run: every scene talks through this instance.
    GetWorld().DontDestroyOnLoad(gameObject());
    GetWorld().Get<engine::NetworkService>().SetListener(this);
}

void NetworkManager::OnDestroy() {
    // The published instance reads none by itself once this is gone; the service's listener does not.
    if (auto* service = GetWorld().Find<engine::NetworkService>()) service->SetListener(nullptr);
}

engine::net::RealtimeClient* NetworkManager::Client() const {
    auto* service = GetWorld().Find<engine::NetworkService>();
    return service ? &service->Client() : nullptr;
}

std::string NetworkManager::ReturnCodeError(std::int16_t returnCode) {
    return engine::Log::Format("服务器错误! 错误码:{0}", returnCode);
}

void NetworkManager::SendRequest(EOpCode code, std::string bytes, OnResponse response,
                                 engine::net::ParamTable params) {
    // A push code has no reply: a handler queued under it would swallow the next push.
    if (IsPush(code)) {
        engine::Log::Error("NetworkManager: 推送码不能作为请求发送: {0}", ToString(code));
        return;
    }
    const auto& cached = GetWorld().Get<PlayerDataManager>().Data();
    params[static_cast<std::uint8_t>(EOpCodeKey::Account)] =
        engine::net::Value(cached ? cached->Account : std::string());
    params[static_cast<std::uint8_t>(EOpCodeKey::Data)] =
        engine::net::Value(engine::net::Bytes(bytes.begin(), bytes.end()));
    auto* client = Client();
    if (!client || !client->OpCustom(static_cast<std::uint8_t>(code), params)) {
        // Nothing was sent, so no reply will come: queueing the handler would hand the reply of the
        // next request of this code to it.
        engine::Log::Error("NetworkManager: 请求发送失败: {0}", ToString(code));
        return;
    }
    auto& pending = mOpCodeHandlerMap[static_cast<std::uint8_t>(code)];
    if (!pending.empty()) engine::Log::Warning("值已存在!尝试清除! Key:{0}", ToString(code));
    pending.push_back(std::move(response));
}

void NetworkManager::Response(const engine::net::OperationResponse& reply) {
    if (auto it = mOpCodeHandlerMap.find(reply.code); it != mOpCodeHandlerMap.end() && !it->second.empty()) {
        // Taken off the queue before it runs: a handler may send the next request of its own code.
        OnResponse handler = std::move(it->second.front());
        it->second.pop_front();
        if (it->second.empty()) mOpCodeHandlerMap.erase(it);
        if (handler) {
            Dispatch(handler, reply);
            return;
        }
        // Its request was sent without a handler: nobody reads this reply.
        engine::Log::Error("操作响应未处理: {0}", reply.ToString());
        return;
    }
    switch (static_cast<EOpCode>(reply.code)) {
        case EOpCode::PushUserAttribCmd:
            PushUserAttribCmd(reply.parameters);
            return;
        case EOpCode::PushBackPackageCmd:
            PushBackPackageCmd(reply.parameters);
            return;
        case EOpCode::PushPveRecordsCmd:
            PushPveRecordsCmd(reply.parameters);
            return;
        default:
            engine::Log::Error("操作响应未处理: {0}", reply.ToString());
            return;
    }
}

void NetworkManager::Dispatch(OnResponse& handler, const engine::net::OperationResponse& reply) {
    std::string error = reply.debugMessage;
    // The server may fail an operation without a text; a non-zero code is a failure all the same.
    if (error.empty() && reply.returnCode != 0) error = ReturnCodeError(reply.returnCode);
    game::Response response(reply.parameters);
    const auto code = static_cast<EOpCode>(reply.code);
    if (error.empty() && (code == EOpCode::RequestLoginCmd || code == EOpCode::RequestReconnectionCmd)) {
        // Every reader after login relies on a cached account: a reply without one is a failed
        // login, shown as such, and the cache keeps what it had.
        std::string why;
        if (!response.Parse<PlayerData>(why)) {
            engine::Log::Error("NetworkManager: {0} 的回复没有玩家数据 {1}", ToString(code), why);
            error = kNoPlayerDataError;
        }
    }
    if (error.empty() && CarriesToken(reply.code)) {
        auto token = reply.parameters.find(static_cast<std::uint8_t>(EOpCodeKey::Token));
        if (token != reply.parameters.end() && token->second.Get<std::string>())
            mSessionToken = *token->second.Get<std::string>();
    }
    Guarded(CodeName(reply.code), [&] { handler(error, response); });
}

void NetworkManager::PushUserAttribCmd(const engine::net::ParamTable& param) {
    auto data = game::Response(param).Parse<UserAttrib>();
    if (!data) return;
    // Before login there is no account to patch, and the bars would read a cache that is not there.
    if (!GetWorld().Get<PlayerDataManager>().OnUserAttrib(std::move(data))) return;
    Window<BaseWindow>::ResourcesAllWindow();
}

void NetworkManager::PushBackPackageCmd(const engine::net::ParamTable& param) {
    auto data = game::Response(param).Parse<Package>();
    if (!data) return;
    if (!GetWorld().Get<PlayerDataManager>().OnBackPack(std::move(data))) return;
    LobbyHooks::BackPackChanged()();
}

void NetworkManager::PushPveRecordsCmd(const engine::net::ParamTable& param) {
    auto data = game::Response(param).Parse<PveRecords>();
    if (!data) return;
    GetWorld().Get<PlayerDataManager>().OnPveRecords(std::move(data));
}

void NetworkManager::ClearPendingHandlers() {
    std::size_t dropped = 0;
    for (const auto& [code, pending] : mOpCodeHandlerMap) dropped += pending.size();
    if (dropped) engine::Log::Info("NetworkManager: 连接结束, 丢弃 {0} 个等待中的响应", dropped);
    mOpCodeHandlerMap.clear();
}

std::size_t NetworkManager::PendingHandlers(EOpCode code) const {
    auto it = mOpCodeHandlerMap.find(static_cast<std::uint8_t>(code));
    return it == mOpCodeHandlerMap.end() ? 0 : it->second.size();
}

}  // namespace game
