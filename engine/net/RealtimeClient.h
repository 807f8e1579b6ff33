#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/net/Log.h"
#include "engine/net/Protocol.h"
#include "engine/net/Transport.h"

namespace engine::net {

enum class ClientState : uint8_t {
    Disconnected,
    Connecting,
    ConnectedToMaster,
    JoiningLobby,
    JoinedLobby,
    Joining,
    Joined,
    Leaving,
    Disconnecting,
};
const char* ClientStateName(ClientState s);

struct Player {
    int32_t actor = 0;
    std::string nickname;
    std::string userId;
    PropertyTable properties;
    bool isLocal = false;
    bool isMaster = false;
    bool inactive = false;
};

class Room {
public:
    std::string name;
    uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable properties;
    std::vector<std::string> lobbyProperties;
    int32_t masterActor = 0;

    const Player* GetPlayer(int32_t actor) const;
    // Members in ascending actor number (inactive ones included, flagged).
    std::vector<const Player*> Players() const;
    int PlayerCount() const;  // active members

private:
    friend class RealtimeClient;
    std::map<int32_t, Player> mPlayers;
};

struct RpcInfo {
    int32_t sender = 0;  // actor number of the caller
    int32_t viewId = 0;
    RpcTarget target = RpcTarget::All;
    uint32_t serverTime = 0;
};

// Callbacks of the client. They run inside Service() in the order the service sent them (or, for
// calls to All and MasterClient on the master, inside the call). Every one is a no-op by default.
class RealtimeListener {
public:
    virtual ~RealtimeListener() = default;
    virtual void OnStateChanged(ClientState from, ClientState to) {}
    virtual void OnConnected() {}
    virtual void OnConnectFailed(DisconnectCause cause) {}   // the connection could not be made
    virtual void OnConnectionLost(DisconnectCause cause) {}  // an established connection failed
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int16_t code, const std::string& message) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int16_t code, const std::string& message) {}
    virtual void OnJoinRandomFailed(int16_t code, const std::string& message) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEntered(const Player& p) {}
    virtual void OnPlayerLeft(const Player& p) {}
    virtual void OnMasterClientSwitched(const Player& newMaster) {}
    virtual void OnRoomPropertiesUpdate(const PropertyTable& changed) {}
    virtual void OnPlayerPropertiesUpdate(const Player& p, const PropertyTable& changed) {}
    virtual void OnDisconnected(DisconnectCause cause) {}
    virtual void OnEvent(uint8_t code, const std::vector<Value>& data, int32_t sender) {}
    // Responses and pushes of custom operations (never those of the client's own codes).
    virtual void OnOperationResponse(const OperationResponse& response) {}
};

// The networked objects of a room: the world integration (NetworkView) or a test implements it.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // Make the object of an instantiation (the local one inside Instantiate, remote ones on arrival).
    virtual void OnInstantiate(const InstantiateData& data) {}
    // Remove the object that carries this view (network destroy, its owner left, room left).
    virtual void OnNetworkDestroy(int32_t viewId) {}
    // Run a remote call; false when no view has that id (the client then logs and drops it).
    virtual bool OnRpc(int32_t viewId, const std::string& method, const std::vector<Value>& args,
                       const RpcInfo& info) {
        return false;
    }
    // A state record of a remote view.
    virtual void OnStateRecord(int32_t viewId, int32_t sender, std::span<const uint8_t> record) {}
    // The room was left (or the connection lost): every networked object of the room goes.
    virtual void OnRoomCleared() {}
};

struct ClientConfig {
    TransportFactory transport;
    std::function<uint64_t()> clockMs;  // default: steady clock
    LogSink log;                        // default: DefaultLogSink()
    uint32_t pingIntervalMs = 1000;
    uint32_t timeoutMs = 10000;  // silence from the server that ends the connection
    uint32_t connectTimeoutMs = 10000;
};

// The client library core of the realtime room service: a plain class that the world's network
// service (or a test) calls. Service() reads the transport and delivers queued events and calls
// unless the incoming queue is paused; SendOutgoing() flushes. Nothing here touches the engine's
// objects: networked objects go through the ViewHost.
class RealtimeClient {
public:
    explicit RealtimeClient(ClientConfig config);
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    void SetListener(RealtimeListener* l) { mListener = l; }
    void SetViewHost(ViewHost* h) { mViews = h; }

    // Connection.
    bool Connect(const std::string& address, uint16_t port, const std::string& appId,
                 const std::string& gameVersion);
    void Disconnect();             // orderly: Disconnecting until the next Service, then Disconnected
    void DisconnectImmediately();  // at once, OnDisconnected inside the call
    ClientState State() const { return mState; }
    bool IsConnected() const;
    bool IsConnectedAndReady() const;
    bool InLobby() const { return mState == ClientState::JoinedLobby; }
    bool InRoom() const { return mState == ClientState::Joined && mRoom.has_value(); }
    void Service();
    void SendOutgoing();
    int32_t Ping() const { return mRttMs; }
    uint32_t ServerTimestamp() const;
    uint64_t BadMessages() const { return mBadMessages; }

    // Identity.
    void SetNickname(const std::string& name);
    const std::string& Nickname() const { return mNickname; }
    void SetUserId(const std::string& id) { mUserId = id; }
    const std::string& UserId() const { return mUserId; }

    // Lobby and rooms.
    bool JoinLobby(const std::string& name, LobbyType type = LobbyType::SqlLobby);
    bool LeaveLobby();
    const std::vector<RoomInfo>& RoomList() const { return mRoomList; }
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinRoom(const std::string& name, bool rejoin = false);
    bool JoinRandomRoom(const std::string& filter, uint8_t expectedMaxPlayers,
                        MatchmakingMode mode = MatchmakingMode::FillRoom);
    bool LeaveRoom(bool becomeInactive = false);
    const Room* CurrentRoom() const { return mRoom ? &*mRoom : nullptr; }
    const Player* LocalPlayer() const;
    int32_t LocalActor() const { return mRoom ? mLocalActor : 0; }
    bool IsMasterClient() const { return mRoom && mRoom->masterActor == mLocalActor; }
    bool SetRoomProperties(const PropertyTable& props);
    bool SetPlayerProperties(int32_t actor, const PropertyTable& props);
    bool SetLocalPlayerProperties(const PropertyTable& props) {
        return SetPlayerProperties(mLocalActor, props);
    }
    bool SetRoomFlags(bool open, bool visible);

    // Events, remote calls, networked objects, state streams.
    bool RaiseEvent(uint8_t code, const std::vector<Value>& data,
                    EventReceivers receivers = EventReceivers::Others);
    bool Rpc(int32_t viewId, const std::string& method, RpcTarget target, const std::vector<Value>& args);
    // Returns the new view id (0 on failure). roomObject: owned by the room, master only.
    int32_t Instantiate(const std::string& templateName, engine::Vector3 position,
                        engine::Quaternion rotation, bool roomObject, const std::vector<Value>& data = {});
    bool Destroy(int32_t viewId);
    bool SendState(int32_t viewId, const Bytes& record);
    // Owner of a view this client knows (instantiated or scene view): 0 for room and scene objects.
    std::optional<int32_t> ViewOwner(int32_t viewId) const;
    // The actor that controls an owner: the owner itself, or the master for owner 0.
    int32_t ControllerOf(int32_t owner) const;
    bool IsMine(int32_t owner) const;
    bool IsSceneViewDestroyed(int32_t viewId) const { return mDestroyedSceneViews.count(viewId) > 0; }

    // Custom operations (codes other than the client's own).
    bool OpCustom(uint8_t code, const ParamTable& params);

    // Incoming queue.
    void PauseIncoming(bool paused);
    bool IncomingPaused() const { return mPaused; }
    size_t QueuedIncoming() const { return mIncoming.size(); }

private:
    struct Incoming {
        bool transportClosed = false;
        Msg type{};
        std::vector<uint8_t> packet;
    };

    void SetState(ClientState s);
    void Log(LogLevel level, const std::string& text) const;
    bool Require(bool ok, const char* what) const;
    void SendMsg(WireWriter&& w, Channel ch = Channel::Reliable);
    WireWriter Begin(Msg m) const { return BeginPacket(m, mCookie); }
    void ReadTransport();
    void CheckTimers();
    void Dispatch(const Incoming& in);
    void HandleWelcome(WireReader& r);
    void HandlePong(WireReader& r);
    // One handler per server-to-client message; false for a malformed one.
    bool OnLobbyJoined(WireReader& r);
    bool OnLobbyLeft(WireReader& r);
    bool OnRoomList(WireReader& r);
    bool OnRoomJoined(WireReader& r);
    bool OnOperationFailed(WireReader& r);
    bool OnPlayerJoined(WireReader& r);
    bool OnPlayerLeft(WireReader& r);
    bool OnMasterChanged(WireReader& r);
    bool OnRoomProps(WireReader& r);
    bool OnPlayerProps(WireReader& r);
    bool OnNickname(WireReader& r);
    bool OnRoomFlags(WireReader& r);
    bool OnRoomLeft(WireReader& r);
    bool OnEventRelay(WireReader& r);
    bool OnRpcRelay(WireReader& r);
    bool OnInstantiateRelay(WireReader& r);
    bool OnDestroyRelay(WireReader& r);
    bool OnStateRelay(WireReader& r);
    bool OnOperationResponse(WireReader& r);
    bool OnKick(WireReader& r);
    void ConnectionEnded(DisconnectCause cause, bool wasConnecting);
    void ClearRoom();
    void RunRpc(int32_t viewId, const std::string& method, const std::vector<Value>& args,
                const RpcInfo& info);
    void DestroyLocal(int32_t viewId);
    ClientState RestState() const {
        return mInLobby ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
    }

    ClientConfig mConfig;
    RealtimeListener* mListener = nullptr;
    ViewHost* mViews = nullptr;
    RealtimeListener mNoListener;
    RealtimeListener& L() { return mListener ? *mListener : mNoListener; }

    std::unique_ptr<ClientTransport> mTransport;
    ClientState mState = ClientState::Disconnected;
    std::string mAppId, mGameVersion, mNickname, mUserId;
    uint32_t mCookie = 0;
    bool mPaused = false;
    bool mInLobby = false;
    std::string mLobbyName;
    LobbyType mLobbyType = LobbyType::SqlLobby;
    std::deque<Incoming> mIncoming;
    std::vector<RoomInfo> mRoomList;
    std::optional<Room> mRoom;
    int32_t mLocalActor = 0;
    int32_t mNextViewSub = 1;
    std::map<int32_t, int32_t> mViewOwners;  // instantiated views of the room -> owner
    std::set<int32_t> mDestroyedSceneViews;
    bool mPendingDisconnectEvent = false;
    DisconnectCause mPendingCause = DisconnectCause::None;

    uint64_t mConnectStartMs = 0;
    uint64_t mLastReceiveMs = 0;
    uint64_t mLastPingMs = 0;
    int32_t mRttMs = 0;
    uint32_t mServerTimeBase = 0;
    uint64_t mServerTimeLocalMs = 0;
    uint64_t mBadMessages = 0;
};

}  // namespace engine::net
