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
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/net/RealtimeClient.h"
#include "engine/proto/Codec.h"
#include "src/core/ServerConfig.h"
#include "src/net/Response.h"
#include "src/net/session/RoomKeys.h"
#include "src/records/Command.h"
#include "src/records/ETeam.h"
#include "src/records/OpCode.h"
#include "src/records/rows/LevelSetup.h"

namespace game {

class NetworkManager : public engine::Behaviour, public engine::net::RealtimeListener {
public:
    using OnResponse = game::OnResponse;

    // The live session component of the current world, or null.
    static NetworkManager* Instance() { return engine::Published<NetworkManager>::Get(); }

    // The lobby of every room: its name and the service's SQL lobby type.
    struct Lobby {
        const char* Name;
        engine::net::LobbyType Type;
    };
    static constexpr Lobby LobbyIO{kLobbyName, engine::net::LobbyType::SqlLobby};
    // The members of each team at the last recount (copies: the room's own list changes under them).
    using TeamTable = std::map<ETeam, std::vector<engine::net::Player>>;
    static TeamTable& PlayersPerTeam();

    // One-shot callbacks: each holds one callable, a new assignment replaces the old one, and each
    // is cleared right before it runs (so it may set itself again).
    using JoinLobby = std::function<void()>;
    using RandomJoinFailed = std::function<void(const std::string& error)>;
    using JoinChannel = std::function<void(bool success, const std::string& message)>;
    using LeaveChannel = std::function<void()>;
    JoinLobby OnJoinLobby;
    RandomJoinFailed OnRandomJoinFailed;
    JoinChannel OnJoinChannel;
    LeaveChannel OnLeaveChannel;

    // Settings of the scene object.
    std::string Address = "127.0.0.1";
    int Port = 5055;
    std::string Version = "1.0";
    std::string ServerConfigUrl = "http://127.0.0.1:8080/server/server.json";
    bool UpdateData = true;
    // The configuration document, once the start-up download has read it.
    std::optional<game::ServerConfig> ServerConfig;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // State tests of the current world's session.
    static bool IsInLobby();
    static bool IsInRoom();
    static bool IsInGame();  // a battle level runs and the client is in its room
    static bool IsHost();
    // The user id of this connection (sent in requests 2 and 13).
    std::string UserID() const;
    // The room last joined, kept in the stored setting "LastRoomName" only.
    std::string LastRoomName() const;
    void LastRoomName(const std::string& value);

    // Connects to the master server behind the loading veil; nothing while a connection exists.
    void Connect();

    // Matchmaking entries of the lobby windows.
    void JointGuide();
    void JointRandomOnlineTurbulence(std::function<void()> action);
    void JointRandomOnlineTeam(std::function<void()> action);
    void JointRamdomSinglePvE(int id, std::function<void()> action);
    void JointRamdomMultiplePvE(JoinChannel action);
    void CreateRoom(bool isVisible, int levelID, JoinChannel action);
    void JointRoom(const std::string& roomName, JoinChannel action);
    // The level of a random match of that mode: a uniform draw from the mode's RandomLevelSetup
    // pool; none without a row, with an empty pool or for a drawn id without a LevelSetup row.
    static const LevelSetup* GetRandomLevel(EChannelType channelType);

    // What every join does on success: the local nickname becomes the cached Name, then the room
    // property nickname + "PlayerData" gets the cached PlayerData.
    void PublishMember();

    // Teams.
    void FindTeam(int maxPlayer);
    void UpdateTeams(int maxPlayer);

    // Giving up and coming back.
    void Disconnect();
    void Reconnection();
    void ReconnectionRoom();

    // The service's events.
    void OnConnected() override;
    void OnConnectFailed(engine::net::DisconnectCause cause) override;
    void OnConnectionLost(engine::net::DisconnectCause cause) override;
    void OnConnectedToMaster() override;
    void OnJoinedLobby() override;
    void OnLeftLobby() override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(std::int16_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(std::int16_t code, const std::string& message) override;
    void OnJoinRandomFailed(std::int16_t code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnPlayerEntered(const engine::net::Player& player) override;
    void OnPlayerLeft(const engine::net::Player& player) override;
    void OnMasterClientSwitched(const engine::net::Player& newMaster) override;
    void OnRoomPropertiesUpdate(const engine::net::PropertyTable& changed) override;
    void OnPlayerPropertiesUpdate(const engine::net::Player& player,
                                  const engine::net::PropertyTable& changed) override;
    void OnDisconnected(engine::net::DisconnectCause cause) override;

    // Sends request, encoded as its own type, under code and queues response (which may be null) for
    // its reply. Replies of one code come one per request and in order, so several requests of a code
    // may be in flight, each answered in turn.
    // params adds parameters beyond the account and the record (the session token of request 3).
    template <class T>
    requires std::derived_from<T, RequestCmd>
    void Request(EOpCode code, const T& request, OnResponse response, engine::net::ParamTable params = {}) {
        SendRequest(code, engine::proto::Encode(request), std::move(response), std::move(params));
    }

    // The single entry of every game-server reply and push (the realtime client hands over every
    // operation response that is not one of its own).
    void Response(const engine::net::OperationResponse& response);
    void OnOperationResponse(const engine::net::OperationResponse& response) override { Response(response); }
    // The token of the current game-server session, which the chat connection shows as well.
    const std::string& SessionToken() const { return mSessionToken; }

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
    // Session.
    void ResetTeamsAndRates();
    void SendJoinGame();
    // The room's int property, if it holds one.
    static std::optional<std::int32_t> RoomInt(const char* key);
    void LoadRoomMap();
    engine::net::RoomOptions RoomOptionsFor(std::uint8_t maxPlayers, bool visible, bool open,
                                            engine::net::PropertyTable properties,
                                            std::vector<std::string> lobbyKeys) const;
    // Asks the service; a request the client refuses at once fails through the same callbacks.
    void JoinOrCreateOnline(EChannelType mode, std::function<void()> action);
    void JoinCoop(const std::string& filter, JoinChannel action);
    std::int32_t NowStamp() const;
    void CreateRoomNamed(const std::string& name, const engine::net::RoomOptions& options);
    void JoinRandom(const std::string& filter, std::uint8_t expectedPlayers);
    void JoinNamed(const std::string& name);
    std::string NewRoomCode() const;
    static std::string ErrorText(std::int16_t code, const std::string& message);
    // Reconnection.
    void OnLostConnectionConfirmed();
    void OnReconnectionReply(const std::string& error, const game::Response& response);
    void OnRejoined(bool success);
    void OnReconnectionRoomJoined(bool success);
    // The error box whose confirmation connects again: at once in the login scene, else once the
    // login level (loaded first) has started.
    void GiveUp(const std::string& error);

    void SendRequest(EOpCode code, std::string bytes, OnResponse response, engine::net::ParamTable params);
    void Dispatch(OnResponse& handler, const engine::net::OperationResponse& reply);
    engine::net::RealtimeClient* Client() const;

    // Pending reply handlers of each code, first sent first answered. A request without a handler
    // keeps its place with an empty one, so that its reply does not reach the next caller's handler.
    std::map<std::uint8_t, std::deque<OnResponse>> mOpCodeHandlerMap;
    // The game server's session token from the last login or reconnection, sent back with request
    // 3. Memory only: it is never logged or stored.
    std::string mSessionToken;
};

}  // namespace game
