// The ways NetworkManager gives up a session and comes back: the lost connection, the
// reconnection request that re-authenticates the account, the rejoin of the last room, the
// loading veil's guard, and the return to a running match after a login of the remembered account.
#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "src/core/LevelHooks.h"
#include "src/net/Guarded.h"
#include "src/net/LobbyHooks.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/AccountRequests.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/LevelEnums.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/framework/UIHelper.h"

namespace game {

namespace {

constexpr const char* kConnectionError = "连接错误！点击确定重新连接！";
constexpr const char* kNetworkError = "网络异常！点击确定重新连接！";
constexpr const char* kReconnected = "重连<color=#FF0000>成功</color>";
constexpr const char* kRoomEnded = "重连<color=#FF0000>成功</color>！房间已经<color=#FF0000>结束</color>";
constexpr int kLoginLevel = static_cast<int>(ELevelID::LOGIN);
constexpr int kMainLevel = static_cast<int>(ELevelID::MAIN);

std::function<void()> ConnectAgain(engine::Ref<NetworkManager> self) {
    return [self] {
        if (auto* session = self.Get()) session->Connect();
    };
}

}  // namespace

void NetworkManager::OnDisconnected(engine::net::DisconnectCause) {
    // The replies of this connection never come; the next connection starts with no one waiting.
    ClearPendingHandlers();
    GlobalScript::ShowLoadingEnd();
    engine::Ref<NetworkManager> self(this);
    UIHelper::SetError(kConnectionError, [self] {
        if (auto* session = self.Get()) session->OnLostConnectionConfirmed();
    });
    engine::Log::Info("与服务器失去连接");
}

void NetworkManager::OnLostConnectionConfirmed() {
    GlobalScript::ShowLoadingStart();
    auto* client = Client();
    if (client && client->IsConnected()) {
        GlobalScript::ShowLoadingEnd();
        Reconnection();
        return;
    }
    engine::Ref<NetworkManager> self(this);
    OnJoinLobby = [self] {
        GlobalScript::ShowLoadingEnd();
        if (auto* session = self.Get()) session->Reconnection();
    };
    Connect();
}

void NetworkManager::Reconnection() {
    // The login window logs in afresh.
    if (LevelHooks::Runs(LevelKind::Login)) return;
    GlobalScript::ShowLoadingStart();
    const auto& cached = GetWorld().Get<PlayerDataManager>().Data();
    engine::Ref<NetworkManager> self(this);
    Request(EOpCode::RequestReconnectionCmd,
            RequestReconnectionCmd(cached ? cached->Account : std::string(), true),
            [self](const std::string& error, const game::Response& response) {
                if (auto* session = self.Get()) session->OnReconnectionReply(error, response);
            },
            {{static_cast<std::uint8_t>(EOpCodeKey::Token), engine::net::Value(mSessionToken)}});
}

void NetworkManager::OnReconnectionReply(const std::string& error, const game::Response& response) {
    GlobalScript::ShowLoadingEnd();
    if (!error.empty()) {
        GiveUp(kConnectionError);
        return;
    }
    GetWorld().Get<PlayerDataManager>().OnPlayerData(response.Parse<PlayerData>());
    // Only a player who was in a match, or waiting for one, goes back to the room.
    if (!LevelHooks::Runs(LevelKind::Battle) && !LobbyHooks::WaitingForMatch()()) {
        UIHelper::SetTip(kReconnected);
        return;
    }
    const std::string last = LastRoomName();
    if (last.empty()) return;
    GlobalScript::ShowLoadingStart();
    engine::Ref<NetworkManager> self(this);
    OnJoinChannel = [self](bool success, const std::string&) {
        if (auto* session = self.Get()) session->OnRejoined(success);
    };
    JoinNamed(last);
}

void NetworkManager::OnRejoined(bool success) {
    GlobalScript::ShowLoadingEnd();
    if (!success) {
        UIHelper::SetError(kRoomEnded, [] { LoadingHelper::LoadScene(kMainLevel); });
        return;
    }
    PublishMember();
    const auto running = RoomInt(RoomKeys::Running);
    if (!running) {
        LoadingHelper::LoadScene(kMainLevel);
    } else if (*running != 1) {
        UIHelper::SetTip(kReconnected);
    } else {
        LoadRoomMap();
    }
}

void NetworkManager::GiveUp(const std::string& error) {
    engine::Ref<NetworkManager> self(this);
    if (LevelHooks::Runs(LevelKind::Login)) {
        UIHelper::SetError(error, ConnectAgain(self));
        return;
    }
    LoadingHelper::LoadScene(kLoginLevel);
    LevelHooks::SetLoginStart()([self, error] { UIHelper::SetError(error, ConnectAgain(self)); });
}

void NetworkManager::Disconnect() {
    if (!IsInGame()) {
        GiveUp(kNetworkError);
        return;
    }
    engine::Ref<NetworkManager> self(this);
    OnJoinLobby = [self] {
        if (auto* session = self.Get()) session->GiveUp(kNetworkError);
    };
    auto* client = Client();
    if (!client || !client->LeaveRoom()) {
        // No way back to the lobby through the room: give up from here.
        OnJoinLobby = nullptr;
        GiveUp(kNetworkError);
    }
}

void NetworkManager::ReconnectionRoom() {
    const std::string last = LastRoomName();
    auto* client = Client();
    if (last.empty() || !client) {
        LoadingHelper::LoadScene(kMainLevel);
        return;
    }
    GlobalScript::ShowLoadingStart();
    for (const auto& room : client->RoomList()) {
        if (room.name != last) continue;
        GlobalScript::ShowLoadingEnd();
        auto it = room.properties.find(RoomKeys::Running);
        const auto* running = it == room.properties.end() ? nullptr : it->second.Get<std::int32_t>();
        if (!running || *running != 1) {
            LoadingHelper::LoadScene(kMainLevel);
            return;
        }
        GlobalScript::ShowLoadingStart();
        engine::Ref<NetworkManager> self(this);
        OnJoinChannel = [self](bool success, const std::string&) {
            if (auto* session = self.Get()) session->OnReconnectionRoomJoined(success);
        };
        JoinNamed(room.name);
        return;
    }
    // The lobby level hides the veil when it starts.
    LoadingHelper::LoadScene(kMainLevel);
}

void NetworkManager::OnReconnectionRoomJoined(bool success) {
    GlobalScript::ShowLoadingEnd();
    if (!success) {
        LoadingHelper::LoadScene(kMainLevel);
        return;
    }
    PublishMember();
    // The match's objects and calls wait until the level exists; the scene loader resumes the queue.
    if (auto* client = Client()) client->PauseIncoming(true);
    LobbyHooks::OpenReconnection()();
}

}  // namespace game
