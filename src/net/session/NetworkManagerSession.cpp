// The session part of NetworkManager: the connection, the lobby "LobbyIO", room joins and the
// events of the realtime service, the one-shot callbacks, and the member's publication.
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/Settings.h"
#include "engine/proto/Codec.h"
#include "src/core/LevelHooks.h"
#include "src/net/Guarded.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/MatchRequests.h"
#include "src/records/PlayerData.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/framework/UIHelper.h"

namespace game {

namespace {

constexpr const char* kLastRoomNameKey = "LastRoomName";
constexpr int kSendRate = 20;
constexpr int kSerializationRate = 10;

// Finds the client through the current world, without needing a manager instance. Null means there
// is no world or no service yet, and the state queries below turn that into false or an empty
// optional.
engine::net::RealtimeClient* CurrentClient() {
    engine::World* world = engine::World::TryCurrent();
    auto* service = world ? world->Find<engine::NetworkService>() : nullptr;
    return service ? &service->Client() : nullptr;
}

// Takes the callback out before running it: it may set itself again for the next event.
template <class F, class... A>
void RunOnce(std::string_view what, F& callback, A&&... args) {
    if (!callback) return;
    F taken = std::move(callback);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
    // Otherwise a later event could run the old callback again.
    callback = nullptr;
    Guarded(what, [&] { taken(std::forward<A>(args)...); });
}

}  // namespace

void NetworkManager::Start() {
    ResetTeamsAndRates();
}

// Runs at start and again after leaving a room, so the team lists of one match do not carry over
// into the next.
void NetworkManager::ResetTeamsAndRates() {
    auto& teams = PlayersPerTeam();
    teams.clear();
    // Each team value, None and Max included, gets an empty entry, so a lookup finds a list even
    // before a player is assigned.
    for (ETeam team : {ETeam::None, ETeam::Red, ETeam::Blue, ETeam::Max}) teams[team] = {};
    auto& service = GetWorld().Get<engine::NetworkService>();
    service.SetSendRate(kSendRate);
    service.SetSerializationRate(kSerializationRate);
}

// ---- state ----

bool NetworkManager::IsInLobby() {
    auto* client = CurrentClient();
    return client && client->InLobby();
}

bool NetworkManager::IsInRoom() {
    auto* client = CurrentClient();
    return client && client->InRoom();
}

// Both conditions matter: a player can be in a room while still waiting in the lobby scene.
// Disconnect leaves the room first when this is true and gives up directly when it is not.
bool NetworkManager::IsInGame() {
    return LevelHooks::Runs(LevelKind::Battle) && IsInRoom();
}

bool NetworkManager::IsHost() {
    auto* client = CurrentClient();
    return client && client->IsMasterClient();
}

std::string NetworkManager::UserID() const {
    auto* client = Client();
    return client ? client->UserId() : std::string();
}

std::string NetworkManager::LastRoomName() const {
    return GetWorld().Get<engine::Settings>().GetString(kLastRoomNameKey);
}

// Written after each successful join and read back by the reconnection code to find the room to
// return to. An empty value means there is none.
void NetworkManager::LastRoomName(const std::string& value) {
    GetWorld().Get<engine::Settings>().SetString(kLastRoomNameKey, value);
}

// Reads a number from the current room's properties, accepting three integer widths and cutting
// the 64-bit one to 32 bits. An empty optional covers no room, no such key and a value of another
// type, so callers can tell a missing value from 0: OnRejoined goes to the main scene when Running
// is missing but stays where it is when it is 0.
std::optional<std::int32_t> NetworkManager::RoomInt(const char* key) {
    auto* client = CurrentClient();
    const auto* room = client ? client->CurrentRoom() : nullptr;
    if (!room) return std::nullopt;
    auto it = room->properties.find(key);
    if (it == room->properties.end()) return std::nullopt;
    if (auto* v = it->second.Get<std::int32_t>()) return *v;
    if (auto* v = it->second.Get<std::uint8_t>()) return *v;
    if (auto* v = it->second.Get<std::int64_t>()) return static_cast<std::int32_t>(*v);
    return std::nullopt;
}

// Code 5 with message "full" gives "ErrorCode:5 Message:full".
std::string NetworkManager::ErrorText(std::int16_t code, const std::string& message) {
    return engine::Log::Format("ErrorCode:{0} Message:{1}", code, message);
}

// ---- connection ----

void NetworkManager::Connect() {
    auto* client = Client();
    if (!client) return;
    // Connected, or a connection (or its end) under way: its own events follow.
    if (client->State() != engine::net::ClientState::Disconnected) return;
    // Port is wider than the 16 bits passed on, and the cast below would turn 70000 into 4464. The
    // check also stands before the veil is shown, since no connection event would follow to end
    // it.
    if (Port < 0 || Port > 65535) {
        engine::Log::Error("NetworkManager: 端口无效: {0}", Port);
        return;
    }
    GlobalScript::ShowLoadingStart();
    // A connection that cannot start reports itself as a failed one at the next receive step.
    client->Connect(Address, static_cast<std::uint16_t>(Port), "", Version);
}

void NetworkManager::OnConnected() {
    engine::Log::Info("连接服务器");
}

void NetworkManager::OnConnectFailed(engine::net::DisconnectCause cause) {
    engine::Log::Error("连接服务器错误! 错误回调:{0}", engine::net::DisconnectCauseName(cause));
}

void NetworkManager::OnConnectionLost(engine::net::DisconnectCause cause) {
    engine::Log::Error("连接服务器错误! 错误回调:{0}", engine::net::DisconnectCauseName(cause));
}

// Ends the veil that Connect started and moves on to the lobby, whose join event then runs
// OnJoinLobby.
void NetworkManager::OnConnectedToMaster() {
    GlobalScript::ShowLoadingEnd();
    if (auto* client = Client()) client->JoinLobby(LobbyIO.Name, LobbyIO.Type);
    engine::Log::Info("连接主服务器");
}

void NetworkManager::OnJoinedLobby() {
    // Runs before SendJoinGame, so a reconnection waiting for the lobby issues its own request
    // ahead of the join-game request.
    RunOnce("OnJoinLobby", OnJoinLobby);
    // The login level has no account yet to report; the lobby and the battles do.
    if (LevelHooks::Runs(LevelKind::Main) || LevelHooks::Runs(LevelKind::Battle)) SendJoinGame();
    engine::Log::Info("加入大堂");
}

void NetworkManager::OnLeftLobby() {
    engine::Log::Info("离开大堂");
}

// Reports the user id after a lobby join in the main or battle level and after each room join.
// Success needs no answer; an error is shown to the player.
void NetworkManager::SendJoinGame() {
    Request(EOpCode::RequestJointGameCmd, RequestJointGameCmd(UserID()),
            [](const std::string& error, const game::Response&) {
                if (!error.empty()) UIHelper::SetError(error);
            });
}

// ---- rooms ----

void NetworkManager::OnCreatedRoom() {
    engine::Log::Info("创建房间");
}

void NetworkManager::OnCreateRoomFailed(std::int16_t code, const std::string& message) {
    engine::Log::Error("创建房间失败: ErrorCode:{0} Message:{1}", code, message);
    // Creation shares OnJoinChannel with joining, so an entry that makes a room waits on one
    // callback for either outcome.
    RunOnce("OnJoinChannel", OnJoinChannel, false, ErrorText(code, message));
}

void NetworkManager::OnJoinedRoom() {
    auto* client = Client();
    // The name is copied before the callback runs, because the callback may load a scene or change
    // the room state, and the name is still needed below.
    const std::string name = client && client->CurrentRoom() ? client->CurrentRoom()->name : std::string();
    RunOnce("OnJoinChannel", OnJoinChannel, true, std::string());
    SendJoinGame();
    LastRoomName(name);
    engine::Log::Info("加入房间");
}

void NetworkManager::OnJoinRoomFailed(std::int16_t code, const std::string& message) {
    RunOnce("OnJoinChannel", OnJoinChannel, false, ErrorText(code, message));
    engine::Log::Error("加入房间失败: ErrorCode:{0} Message:{1}", code, message);
}

void NetworkManager::OnJoinRandomFailed(std::int16_t code, const std::string& message) {
    // OnJoinChannel is left set here. The online entries answer this failure by creating a room,
    // and the result of that arrives there.
    RunOnce("OnRandomJoinFailed", OnRandomJoinFailed, ErrorText(code, message));
    engine::Log::Error("加入随机房间失败: ErrorCode:{0} Message:{1}", code, message);
}

void NetworkManager::OnLeftRoom() {
    // The callback runs before the reset, so it can still read the teams of the room just left.
    RunOnce("OnLeaveChannel", OnLeaveChannel);
    ResetTeamsAndRates();
    engine::Log::Info("离开房间");
}

void NetworkManager::OnRoomPropertiesUpdate(const engine::net::PropertyTable&) {
    engine::Log::Info("更新房间数据");
}

void NetworkManager::OnPlayerPropertiesUpdate(const engine::net::Player&, const engine::net::PropertyTable&) {
    engine::Log::Info("更新玩家数据");
}

void NetworkManager::OnPlayerEntered(const engine::net::Player& player) {
    engine::Log::Info("玩家加入房间: {0}", player.actor);
}

void NetworkManager::OnPlayerLeft(const engine::net::Player& player) {
    engine::Log::Info("玩家离开房间: {0}", player.actor);
}

void NetworkManager::OnMasterClientSwitched(const engine::net::Player& newMaster) {
    engine::Log::Info("更换主机: {0}", newMaster.actor);
}

// Stores the player's whole encoded record in the room's properties, where the other members can
// read it. It needs a current room, so the join callbacks call it after a successful join. Without
// a client or loaded player data it logs and publishes nothing.
void NetworkManager::PublishMember() {
    auto* client = Client();
    const auto& data = GetWorld().Get<PlayerDataManager>().Data();
    if (!client || !data || !data->Attrib) {
        engine::Log::Error("NetworkManager: 没有玩家数据, 无法发布房间成员");
        return;
    }
    client->SetNickname(data->Attrib->Name);
    const std::string bytes = engine::proto::Encode(*data);
    // The key is the player's name followed by the PlayerData suffix, so members with different
    // names do not overwrite one another, while publishing again under the same name replaces the
    // earlier record.
    client->SetRoomProperties({{data->Attrib->Name + RoomKeys::PlayerData,
                                engine::net::Value(engine::net::Bytes(bytes.begin(), bytes.end()))}});
}

// Loads the level the joined room names, which need not be the one this member drew when
// searching. A room without a usable map value is logged and the current scene stays.
void NetworkManager::LoadRoomMap() {
    if (auto map = RoomInt(RoomKeys::Map)) {
        LoadingHelper::LoadScene(*map);
        return;
    }
    engine::Log::Error("NetworkManager: 房间没有关卡 {0}", RoomKeys::Map);
}

}  // namespace game
