/*
 * Runs the client end of a room connection as a state machine driven by polling. After Connect,
 * the owner must keep calling Service, which reads the transport, checks the timers and then
 * dispatches queued messages to handlers that update the room and inform the listener. Welcome and
 * Pong are handled on arrival; other valid messages wait in mIncoming, so dispatch can be paused
 * while pings and timeouts go on. Message handlers parse their whole payload before they change
 * any state. When an established connection ends, the queue and the room are cleared before the
 * state becomes Disconnected.
 */
#include "engine/net/RealtimeClient.h"

#include <chrono>

#include <fmt/format.h>

namespace engine::net {

const char* ClientStateName(ClientState s) {
    switch (s) {
        case ClientState::Disconnected:
            return "Disconnected";
        case ClientState::Connecting:
            return "Connecting";
        case ClientState::ConnectedToMaster:
            return "ConnectedToMaster";
        case ClientState::JoiningLobby:
            return "JoiningLobby";
        case ClientState::JoinedLobby:
            return "JoinedLobby";
        case ClientState::Joining:
            return "Joining";
        case ClientState::Joined:
            return "Joined";
        case ClientState::Leaving:
            return "Leaving";
        case ClientState::Disconnecting:
            return "Disconnecting";
    }
    return "?";
}

const Player* Room::GetPlayer(int32_t actor) const {
    auto it = mPlayers.find(actor);
    // The pointer refers into mPlayers, so it dies when that player is erased or the room is
    // cleared or replaced.
    return it == mPlayers.end() ? nullptr : &it->second;
}

std::vector<const Player*> Room::Players() const {
    std::vector<const Player*> out;
    for (const auto& [a, p] : mPlayers) out.push_back(&p);
    return out;
}

int Room::PlayerCount() const {
    int n = 0;
    // Inactive members stay in the table but are not counted: four entries with one inactive give
    // 3, while Players returns all four.
    for (const auto& [a, p] : mPlayers) n += p.inactive ? 0 : 1;
    return n;
}

RealtimeClient::RealtimeClient(ClientConfig config) : mConfig(std::move(config)) {
    // A steady clock keeps timeouts and pings unaffected by changes to the system time. A clock
    // given in the config takes precedence.
    if (!mConfig.clockMs) {
        mConfig.clockMs = [] {
            return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
        };
    }
    if (!mConfig.log) mConfig.log = DefaultLogSink();
}

RealtimeClient::~RealtimeClient() {
    // The transport is closed without a Goodbye and without any listener callback.
    if (mTransport) mTransport->Disconnect();
}

void RealtimeClient::Log(LogLevel level, const std::string& text) const {
    mConfig.log(level, text);
}

bool RealtimeClient::Require(bool ok, const char* what) const {
    if (!ok)
        Log(LogLevel::Warning,
            fmt::format("RealtimeClient: {} not possible in state {}", what, ClientStateName(mState)));
    // The condition is handed back so that a caller can log and refuse in one expression.
    return ok;
}

void RealtimeClient::SetState(ClientState s) {
    // Setting the current state again is silent, so the listener hears of real transitions only.
    if (s == mState) return;
    ClientState from = mState;
    // The new state is stored before the callback, so a listener that queries the client sees
    // where it now is.
    mState = s;
    Log(LogLevel::Debug, fmt::format("RealtimeClient: {} -> {}", ClientStateName(from), ClientStateName(s)));
    L().OnStateChanged(from, s);
}

bool RealtimeClient::IsConnected() const {
    // The transitional states JoiningLobby, Joining and Leaving count as connected here but not in
    // IsConnectedAndReady.
    return mState != ClientState::Disconnected && mState != ClientState::Connecting &&
           mState != ClientState::Disconnecting;
}

bool RealtimeClient::IsConnectedAndReady() const {
    return mState == ClientState::ConnectedToMaster || mState == ClientState::JoinedLobby ||
           mState == ClientState::Joined;
}

uint32_t RealtimeClient::ServerTimestamp() const {
    // Both fields are zero until a Welcome arrives, and 0 then stands for an unknown server time.
    if (mServerTimeLocalMs == 0 && mServerTimeBase == 0) return 0;
    // The sum wraps on purpose, like the server's own stamps: a base of 4294967290 plus 10 ms
    // elapsed gives 4.
    return mServerTimeBase + static_cast<uint32_t>(mConfig.clockMs() - mServerTimeLocalMs);
}

void RealtimeClient::SendMsg(WireWriter&& w, Channel ch) {
    // Without a transport the message is dropped silently.
    if (mTransport) mTransport->Send(ch, w.Data());
}

// ---- connection ----

bool RealtimeClient::Connect(const std::string& address, uint16_t port, const std::string& appId,
                             const std::string& gameVersion) {
    if (!Require(mState == ClientState::Disconnected, "Connect")) return false;
    mAppId = appId;
    mGameVersion = gameVersion;
    // The new connection must not inherit the old cookie or queue; packets of the earlier session
    // would otherwise be dispatched into this one.
    mCookie = 0;
    mIncoming.clear();
    mPendingDisconnectEvent = false;
    mTransport = mConfig.transport ? mConfig.transport(address, port) : nullptr;
    if (!mTransport) {
        Log(LogLevel::Error,
            fmt::format("RealtimeClient: cannot start a connection to {}:{}", address, port));
        // The failure is stored for the next Service, so the listener is not called from inside
        // Connect. The state stays Disconnected, which allows another attempt.
        mPendingDisconnectEvent = true;
        mPendingCause = DisconnectCause::ExceptionOnConnect;
        return false;
    }
    mConnectStartMs = mConfig.clockMs();
    // Silence is measured from now, not from the last packet of an earlier connection.
    mLastReceiveMs = mConnectStartMs;
    SetState(ClientState::Connecting);
    return true;
}

void RealtimeClient::Disconnect() {
    if (mState == ClientState::Disconnected || mState == ClientState::Disconnecting) return;
    if (mTransport) {
        SendMsg(Begin(Msg::Goodbye));
        // The Goodbye is flushed at once because the next Service closes the transport.
        mTransport->Flush();
    }
    // The disconnect is finished by Service, which reports it; DisconnectImmediately does the same
    // work within the call.
    SetState(ClientState::Disconnecting);
}

void RealtimeClient::DisconnectImmediately() {
    if (mState == ClientState::Disconnected) return;
    if (mTransport) {
        SendMsg(Begin(Msg::Goodbye));
        mTransport->Flush();
        mTransport->Disconnect();
        mTransport.reset();
    }
    mIncoming.clear();
    // The room goes before the state changes, so a listener told of Disconnected no longer finds
    // one.
    ClearRoom();
    mInLobby = false;
    SetState(ClientState::Disconnected);
    L().OnDisconnected(DisconnectCause::DisconnectByClient);
}

void RealtimeClient::ConnectionEnded(DisconnectCause cause, bool wasConnecting) {
    if (mTransport) {
        mTransport->Disconnect();
        // Releasing the transport is also what stops the loops in Service and ReadTransport after
        // a handler has ended the connection.
        mTransport.reset();
    }
    mIncoming.clear();
    ClearRoom();
    mInLobby = false;
    SetState(ClientState::Disconnected);
    Log(LogLevel::Warning, fmt::format("RealtimeClient: disconnected ({})", DisconnectCauseName(cause)));
    // The caller must say whether it was connecting, since mState is already Disconnected here. A
    // failed attempt and a lost connection get their own callback first, and OnDisconnected
    // follows in either case; a disconnect asked for by this client gets OnDisconnected alone.
    if (wasConnecting)
        L().OnConnectFailed(cause);
    else if (cause != DisconnectCause::DisconnectByClient)
        L().OnConnectionLost(cause);
    L().OnDisconnected(cause);
}

void RealtimeClient::SendOutgoing() {
    if (mTransport) mTransport->Flush();
}

void RealtimeClient::Service() {
    if (mPendingDisconnectEvent) {
        // The flag is cleared before the callbacks, because a listener may call Connect again; if
        // that fails at once, the new failure stays pending for the next Service.
        mPendingDisconnectEvent = false;
        L().OnConnectFailed(mPendingCause);
        L().OnDisconnected(mPendingCause);
    }
    if (mState == ClientState::Disconnecting) {
        // Everything that arrived after our Disconnect is dropped; responses are only logged.
        ReadTransport();
        for (const auto& in : mIncoming)
            if (in.type == Msg::OperationResponse)
                Log(LogLevel::Info, "RealtimeClient: operation response dropped while disconnecting");
        mIncoming.clear();
        ConnectionEnded(DisconnectCause::DisconnectByClient, false);
        return;
    }
    if (!mTransport) return;
    // Reading comes before the timers so that packets which waited during a long frame refresh
    // mLastReceiveMs first; the other order could report a timeout on a live connection.
    ReadTransport();
    CheckTimers();
    // The conditions are tested again for each message, since a handler may pause the queue or end
    // the connection.
    while (!mPaused && !mIncoming.empty() && mTransport) {
        // The entry is moved out first, because ConnectionEnded clears mIncoming and would
        // otherwise destroy the message still being handled.
        Incoming in = std::move(mIncoming.front());
        mIncoming.pop_front();
        Dispatch(in);
    }
}

void RealtimeClient::ReadTransport() {
    TransportEvent ev;
    while (mTransport && mTransport->Poll(ev)) {
        switch (ev.kind) {
            case TransportEvent::Kind::Connected: {
                // Hello carries cookie 0, as the server hands out the real one in its Welcome.
                WireWriter w = BeginPacket(Msg::Hello, 0);
                w.Str(mAppId);
                w.Str(mGameVersion);
                w.Str(mUserId);
                w.Str(mNickname);
                SendMsg(std::move(w));
                mTransport->Flush();
                break;
            }
            case TransportEvent::Kind::Disconnected:
                // The close is queued as a marker behind the packets already received, so those
                // are still dispatched before the connection is reported as ended.
                mIncoming.push_back({true, {}, {}});
                return;
            case TransportEvent::Kind::Received: {
                // Any received packet counts as a sign of life, even one rejected just below.
                mLastReceiveMs = mConfig.clockMs();
                WireReader r(ev.data);
                PacketHeader h;
                if (!ReadHeader(r, h) || IsClientToServer(h.type)) {
                    ++mBadMessages;
                    Log(LogLevel::Warning, "RealtimeClient: dropped a malformed packet");
                    break;
                }
                // Welcome must come before the cookie comparison, because it brings the cookie.
                // Outside Connecting it is ignored, so a repeated one cannot replace the cookie in
                // use.
                if (h.type == Msg::Welcome) {
                    if (mState == ClientState::Connecting) {
                        mCookie = h.cookie;
                        HandleWelcome(r);
                    }
                    break;
                }
                if (h.cookie != mCookie) {
                    ++mBadMessages;
                    break;
                }
                // Connection-level messages are handled on arrival, also while the queue is paused.
                if (h.type == Msg::Pong) {
                    HandlePong(r);
                    break;
                }
                // The packet is queued with its header, so Dispatch has to step over the header
                // again.
                mIncoming.push_back({false, h.type, std::move(ev.data)});
                break;
            }
        }
    }
}

void RealtimeClient::CheckTimers() {
    if (!mTransport) return;
    uint64_t now = mConfig.clockMs();
    if (mState == ClientState::Connecting) {
        // An attempt has its own limit, counted from Connect, and neither the silence limit nor
        // pings apply until it succeeds.
        if (now - mConnectStartMs >= mConfig.connectTimeoutMs)
            ConnectionEnded(DisconnectCause::ClientTimeout, true);
        return;
    }
    if (now - mLastReceiveMs >= mConfig.timeoutMs) {
        ConnectionEnded(DisconnectCause::ClientTimeout, false);
        return;
    }
    if (now - mLastPingMs >= mConfig.pingIntervalMs) {
        mLastPingMs = now;
        WireWriter w = Begin(Msg::Ping);
        // The time is cut to 32 bits; HandlePong subtracts in the same width, so the cut does no
        // harm.
        w.U32(static_cast<uint32_t>(now));
        SendMsg(std::move(w));
    }
}

void RealtimeClient::HandleWelcome(WireReader& r) {
    uint32_t serverTime = r.U32();
    std::string userId = r.Str();
    // On a malformed Welcome the state stays Connecting, and the connect timeout ends the attempt
    // if no valid one follows.
    if (!r.Done()) {
        ++mBadMessages;
        return;
    }
    mServerTimeBase = serverTime;
    mServerTimeLocalMs = mConfig.clockMs();
    // Zero makes the first ping due as soon as the clock is past one ping interval, usually in
    // this same Service call.
    mLastPingMs = 0;
    // A user id set by the application wins; the server's one fills in when there is none.
    if (mUserId.empty()) mUserId = userId;
    SetState(ClientState::ConnectedToMaster);
    L().OnConnected();
    L().OnConnectedToMaster();
}

void RealtimeClient::HandlePong(WireReader& r) {
    uint32_t echoed = r.U32();
    uint32_t serverTime = r.U32();
    if (!r.Done()) {
        ++mBadMessages;
        return;
    }
    uint64_t now = mConfig.clockMs();
    // Unsigned subtraction survives a wrap of the stamp: 4294967200 echoed at a local time of 104
    // gives 200 ms.
    mRttMs = static_cast<int32_t>(static_cast<uint32_t>(now) - echoed);
    if (mRttMs < 0) mRttMs = 0;
    // Half the round trip is taken as the way back: a server time of 5000 with a round trip of 80
    // ms becomes 5040 at this moment.
    mServerTimeBase = serverTime + static_cast<uint32_t>(mRttMs / 2);
    mServerTimeLocalMs = now;
}

// ---- the flat dispatch of server-to-client messages ----

void RealtimeClient::Dispatch(const Incoming& in) {
    if (in.transportClosed) {
        // The state is read as an argument, before ConnectionEnded changes it.
        ConnectionEnded(DisconnectCause::DisconnectByServer, mState == ClientState::Connecting);
        return;
    }
    WireReader r(in.packet);
    PacketHeader h;
    // ReadTransport has already validated the header, so this call serves only to move the reader
    // to the payload.
    ReadHeader(r, h);
    bool ok = false;
    // A handler returns false for a malformed message. One that is well formed but comes too late,
    // such as a player update after the room was left, is ignored with true and not counted as
    // bad.
    switch (in.type) {
        case Msg::LobbyJoined:
            ok = OnLobbyJoined(r);
            break;
        case Msg::LobbyLeft:
            ok = OnLobbyLeft(r);
            break;
        case Msg::RoomList:
            ok = OnRoomList(r);
            break;
        case Msg::RoomJoined:
            ok = OnRoomJoined(r);
            break;
        case Msg::OperationFailed:
            ok = OnOperationFailed(r);
            break;
        case Msg::PlayerJoined:
            ok = OnPlayerJoined(r);
            break;
        case Msg::PlayerLeft:
            ok = OnPlayerLeft(r);
            break;
        case Msg::MasterChanged:
            ok = OnMasterChanged(r);
            break;
        case Msg::RoomPropertiesChanged:
            ok = OnRoomProps(r);
            break;
        case Msg::PlayerPropertiesChanged:
            ok = OnPlayerProps(r);
            break;
        case Msg::NicknameChanged:
            ok = OnNickname(r);
            break;
        case Msg::RoomFlagsChanged:
            ok = OnRoomFlags(r);
            break;
        case Msg::RoomLeft:
            ok = OnRoomLeft(r);
            break;
        case Msg::EventRelay:
            ok = OnEventRelay(r);
            break;
        case Msg::RpcRelay:
            ok = OnRpcRelay(r);
            break;
        case Msg::InstantiateRelay:
            ok = OnInstantiateRelay(r);
            break;
        case Msg::DestroyRelay:
            ok = OnDestroyRelay(r);
            break;
        case Msg::StateRelay:
            ok = OnStateRelay(r);
            break;
        case Msg::OperationResponse:
            ok = OnOperationResponse(r);
            break;
        case Msg::Kick:
            ok = OnKick(r);
            break;
        default:
            ok = false;
            break;
    }
    if (!ok) {
        ++mBadMessages;
        Log(LogLevel::Warning,
            fmt::format("RealtimeClient: dropped malformed {} from the server", MsgName(in.type)));
    }
}

bool RealtimeClient::OnLobbyJoined(WireReader& r) {
    std::string name = r.Str();
    if (!r.Done()) return false;
    mInLobby = true;
    mLobbyName = name;
    // If a room join is already under way, the late lobby answer must not pull the state back from
    // Joining.
    if (mState == ClientState::JoiningLobby || mState == ClientState::ConnectedToMaster)
        SetState(ClientState::JoinedLobby);
    L().OnJoinedLobby();
    return true;
}

bool RealtimeClient::OnLobbyLeft(WireReader& r) {
    if (!r.Done()) return false;
    mInLobby = false;
    mRoomList.clear();
    // The same care applies here: a state that has already moved past the lobby is left alone.
    if (mState == ClientState::JoinedLobby) SetState(ClientState::ConnectedToMaster);
    L().OnLeftLobby();
    return true;
}

bool RealtimeClient::OnRoomList(WireReader& r) {
    // The bound holds before the vector is sized, and parsing into a local list keeps the old one
    // intact if the message is malformed.
    size_t n = r.Count(100000);
    std::vector<RoomInfo> list(n);
    for (size_t i = 0; i < n && r.Ok(); ++i) Read(r, list[i]);
    if (!r.Done()) return false;
    if (!mInLobby) return true;  // a late list after leaving the lobby
    mRoomList = std::move(list);
    L().OnRoomListUpdate(mRoomList);
    return true;
}

bool RealtimeClient::OnRoomJoined(WireReader& r) {
    bool created = r.Bool();
    RoomSnapshot s;
    Read(r, s);
    if (!r.Done()) return false;
    Room room;
    room.name = s.name;
    room.maxPlayers = s.maxPlayers;
    room.isOpen = s.isOpen;
    room.isVisible = s.isVisible;
    room.properties = std::move(s.properties);
    room.lobbyProperties = std::move(s.lobbyProperties);
    room.masterActor = s.masterActor;
    for (auto& m : s.members) {
        Player p;
        p.actor = m.actor;
        p.nickname = m.nickname;
        p.userId = m.userId;
        p.properties = std::move(m.properties);
        p.inactive = m.inactive;
        // The snapshot's own numbers are used because mLocalActor still belongs to the previous
        // room at this point.
        p.isLocal = m.actor == s.localActor;
        p.isMaster = m.actor == s.masterActor;
        room.mPlayers[p.actor] = std::move(p);
    }
    mRoom = std::move(room);
    mLocalActor = s.localActor;
    mNextViewSub = 1;
    mViewOwners.clear();
    mDestroyedSceneViews = {s.destroyedSceneViews.begin(), s.destroyedSceneViews.end()};
    // Entering a room ends the lobby membership without an OnLeftLobby callback.
    mInLobby = false;
    mRoomList.clear();
    // Joined is announced after the room, the local actor and the view tables are in place, since
    // the listener may query them at once.
    SetState(ClientState::Joined);
    // Scene objects destroyed before this client came are removed before OnJoinedRoom, so the
    // listener starts from the room's current picture.
    for (int32_t id : mDestroyedSceneViews)
        if (mViews) mViews->OnNetworkDestroy(id);
    // The creator receives both callbacks, OnCreatedRoom first.
    if (created) L().OnCreatedRoom();
    L().OnJoinedRoom();
    return true;
}

bool RealtimeClient::OnOperationFailed(WireReader& r) {
    uint8_t op = r.U8();
    int64_t code = r.VarI();
    std::string message = r.Str();
    // The code must fit 16 bits before it is narrowed; 40000 makes the message malformed.
    if (!r.Done() || code < INT16_MIN || code > INT16_MAX) return false;
    auto c = static_cast<int16_t>(code);
    Log(LogLevel::Warning, fmt::format("RealtimeClient: operation {} failed: {} {}", op, c, message));
    switch (static_cast<FailedOp>(op)) {
        case FailedOp::CreateRoom:
            // The guard keeps a late failure from disturbing a state the client has since moved on
            // to; the listener is told anyway.
            if (mState == ClientState::Joining) SetState(RestState());
            L().OnCreateRoomFailed(c, message);
            return true;
        case FailedOp::JoinRoom:
            if (mState == ClientState::Joining) SetState(RestState());
            L().OnJoinRoomFailed(c, message);
            return true;
        case FailedOp::JoinRandomRoom:
            if (mState == ClientState::Joining) SetState(RestState());
            L().OnJoinRandomFailed(c, message);
            return true;
        case FailedOp::JoinLobby:
            if (mState == ClientState::JoiningLobby) SetState(ClientState::ConnectedToMaster);
            return true;
        case FailedOp::Other:
            return true;
    }
    // An operation number outside FailedOp, such as 9, ends here and counts as malformed.
    return false;
}

bool RealtimeClient::OnPlayerJoined(WireReader& r) {
    MemberInfo m;
    Read(r, m);
    if (!r.Done()) return false;
    if (!mRoom) return true;
    // The lookup creates an entry for a newcomer and reuses that of a returning member; the
    // assignments below then overwrite all its old values.
    Player& p = mRoom->mPlayers[m.actor];
    p.actor = m.actor;
    p.nickname = m.nickname;
    p.userId = m.userId;
    p.properties = std::move(m.properties);
    // Whoever enters is active, whatever the flag in the message says.
    p.inactive = false;
    p.isLocal = m.actor == mLocalActor;
    p.isMaster = m.actor == mRoom->masterActor;
    L().OnPlayerEntered(p);
    return true;
}

bool RealtimeClient::OnPlayerLeft(WireReader& r) {
    int32_t actor = r.I32();
    bool inactive = r.Bool();
    if (!r.Done()) return false;
    if (!mRoom) return true;
    auto it = mRoom->mPlayers.find(actor);
    if (it == mRoom->mPlayers.end()) return true;
    // The listener gets a copy, because the entry may be erased before the callback. An inactive
    // member keeps its entry and can come back to it.
    Player copy = it->second;
    copy.inactive = inactive;
    if (inactive)
        it->second.inactive = true;
    else
        mRoom->mPlayers.erase(it);
    L().OnPlayerLeft(copy);
    return true;
}

bool RealtimeClient::OnMasterChanged(WireReader& r) {
    int32_t actor = r.I32();
    if (!r.Done()) return false;
    if (!mRoom) return true;
    mRoom->masterActor = actor;
    // The flag is recomputed for every player, so the previous master loses it in the same pass.
    for (auto& [a, p] : mRoom->mPlayers) p.isMaster = a == actor;
    const Player* m = mRoom->GetPlayer(actor);
    // If the new master is not in the table, the listener still gets a Player holding the actor
    // number and otherwise default values.
    Player fallback;
    fallback.actor = actor;
    L().OnMasterClientSwitched(m ? *m : fallback);
    return true;
}

bool RealtimeClient::OnRoomProps(WireReader& r) {
    r.I32();  // sender
    PropertyTable changed = r.Props();
    if (!r.Done()) return false;
    if (!mRoom) return true;
    // Merging comes first, so the listener sees the updated room, while the argument holds just
    // the changes.
    MergeProperties(mRoom->properties, changed);
    L().OnRoomPropertiesUpdate(changed);
    return true;
}

bool RealtimeClient::OnPlayerProps(WireReader& r) {
    r.I32();  // sender
    int32_t actor = r.I32();
    PropertyTable changed = r.Props();
    if (!r.Done()) return false;
    if (!mRoom) return true;
    auto it = mRoom->mPlayers.find(actor);
    if (it == mRoom->mPlayers.end()) return true;
    MergeProperties(it->second.properties, changed);
    L().OnPlayerPropertiesUpdate(it->second, changed);
    return true;
}

bool RealtimeClient::OnNickname(WireReader& r) {
    int32_t actor = r.I32();
    std::string name = r.Str();
    if (!r.Done()) return false;
    if (!mRoom) return true;
    auto it = mRoom->mPlayers.find(actor);
    if (it == mRoom->mPlayers.end()) return true;
    it->second.nickname = name;
    // A new nickname is reported through the property callback with an empty change set, so a
    // listener must reread the name.
    L().OnPlayerPropertiesUpdate(it->second, {});
    return true;
}

bool RealtimeClient::OnRoomFlags(WireReader& r) {
    bool open = r.Bool();
    bool visible = r.Bool();
    if (!r.Done()) return false;
    if (!mRoom) return true;
    // The flags change without a callback; whoever needs them reads them from the room.
    mRoom->isOpen = open;
    mRoom->isVisible = visible;
    return true;
}

bool RealtimeClient::OnRoomLeft(WireReader& r) {
    if (!r.Done()) return false;
    ClearRoom();
    SetState(ClientState::ConnectedToMaster);
    L().OnLeftRoom();
    // The client is back where it stood after connecting, so this callback fires again and can
    // start the next join.
    L().OnConnectedToMaster();
    return true;
}

void RealtimeClient::ClearRoom() {
    // Without a room nothing happens, so OnRoomCleared comes once for each room even if several
    // shutdown paths call this.
    if (!mRoom) return;
    // The room is gone before the views are told, so their cleanup must not rely on it.
    mRoom.reset();
    mLocalActor = 0;
    mViewOwners.clear();
    mDestroyedSceneViews.clear();
    if (mViews) mViews->OnRoomCleared();
}

bool RealtimeClient::OnEventRelay(WireReader& r) {
    int32_t sender = r.I32();
    uint8_t code = r.U8();
    std::vector<Value> data = r.Values();
    if (!r.Done()) return false;
    if (!mRoom) return true;
    L().OnEvent(code, data, sender);
    return true;
}

void RealtimeClient::RunRpc(int32_t viewId, const std::string& method, const std::vector<Value>& args,
                            const RpcInfo& info) {
    // A call for a view that cannot take it is logged and lost; it is not kept for a view created
    // later.
    if (!mViews || !mViews->OnRpc(viewId, method, args, info))
        Log(LogLevel::Warning,
            fmt::format("RealtimeClient: remote call '{}' for unknown view {} dropped", method, viewId));
}

bool RealtimeClient::OnRpcRelay(WireReader& r) {
    RpcInfo info;
    info.sender = r.I32();
    info.viewId = r.I32();
    std::string method = r.Str();
    uint8_t target = r.U8();
    std::vector<Value> args = r.Values();
    info.serverTime = r.U32();
    // The number is checked before the cast, with AllBufferedViaServer as the upper bound, so a
    // target added after it must move this limit.
    if (!r.Done() || target > static_cast<uint8_t>(RpcTarget::AllBufferedViaServer) || method.empty())
        return false;
    info.target = static_cast<RpcTarget>(target);
    if (!mRoom) return true;
    RunRpc(info.viewId, method, args, info);
    return true;
}

bool RealtimeClient::OnInstantiateRelay(WireReader& r) {
    InstantiateData d;
    Read(r, d);
    if (!r.Done() || d.viewId <= 0 || d.templateName.empty()) return false;
    if (!mRoom) return true;
    if (mViewOwners.count(d.viewId)) return true;  // already made here (our own instantiation)
    // The owner is recorded before OnInstantiate, so it is known while the object is being built
    // and a repeated relay is ignored.
    mViewOwners[d.viewId] = d.owner;
    if (mViews) mViews->OnInstantiate(d);
    return true;
}

void RealtimeClient::DestroyLocal(int32_t viewId) {
    // Forgetting the owner also lets a later instantiation with the same id pass the duplicate
    // check in OnInstantiateRelay.
    mViewOwners.erase(viewId);
    // Ids below 1000 belong to scene objects: 999 is remembered as destroyed, 1001 is not.
    if (viewId < kViewIdsPerActor) mDestroyedSceneViews.insert(viewId);
    if (mViews) mViews->OnNetworkDestroy(viewId);
}

bool RealtimeClient::OnDestroyRelay(WireReader& r) {
    int32_t viewId = r.I32();
    if (!r.Done() || viewId <= 0) return false;
    if (!mRoom) return true;
    DestroyLocal(viewId);
    return true;
}

bool RealtimeClient::OnStateRelay(WireReader& r) {
    int32_t sender = r.I32();
    int32_t viewId = r.I32();
    Bytes record = r.Blob();
    if (!r.Done()) return false;
    if (!mRoom) return true;
    // The record is passed on undecoded, and a state for a room already left has been dropped
    // above.
    if (mViews) mViews->OnStateRecord(viewId, sender, record);
    return true;
}

bool RealtimeClient::OnOperationResponse(WireReader& r) {
    OperationResponse resp;
    Read(r, resp);
    if (!r.Done()) return false;
    // The client's own codes stop here and never reach the listener.
    if (IsReservedOperationCode(resp.code)) {
        Log(LogLevel::Debug, fmt::format("RealtimeClient: own operation response {} handled", resp.code));
        return true;
    }
    // A failed response is logged and still delivered, so the application must check returnCode
    // itself.
    if (resp.returnCode != 0)
        Log(LogLevel::Warning, fmt::format("RealtimeClient: operation {} failed: {} {}", resp.code,
                                           resp.returnCode, resp.debugMessage));
    L().OnOperationResponse(resp);
    return true;
}

bool RealtimeClient::OnKick(WireReader& r) {
    uint8_t cause = r.U8();
    if (!r.Done() || cause > static_cast<uint8_t>(DisconnectCause::ServerFull)) return false;
    // Kick goes through the queue, so messages that arrived before it are handled first; ending
    // the connection then stops the loop in Service.
    ConnectionEnded(static_cast<DisconnectCause>(cause), mState == ClientState::Connecting);
    return true;
}

}  // namespace engine::net
