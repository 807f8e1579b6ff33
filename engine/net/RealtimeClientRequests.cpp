// The requests of RealtimeClient: lobby, rooms, properties, events, calls, objects, operations.
#include <fmt/format.h>

#include "engine/net/RealtimeClient.h"

namespace engine::net {

// ---- requests ----

void RealtimeClient::SetNickname(const std::string& name) {
    // The name is stored even when offline, and the local player's entry in the room changes at
    // once. Property changes differ: those requests only send and leave the room's tables alone.
    mNickname = name;
    if (mRoom) {
        auto it = mRoom->mPlayers.find(mLocalActor);
        // The lookup guards against a room whose player map has no entry for the local actor.
        if (it != mRoom->mPlayers.end()) it->second.nickname = name;
    }
    if (IsConnected()) {
        WireWriter w = Begin(Msg::SetNickname);
        w.Str(name);
        SendMsg(std::move(w));
    }
}

const Player* RealtimeClient::LocalPlayer() const {
    return mRoom ? mRoom->GetPlayer(mLocalActor) : nullptr;
}

// Accepts JoinedLobby too, so a client can ask for another lobby without leaving the first. Name
// and type are remembered before any answer, but CreateRoom and JoinRandomRoom use them only while
// mInLobby is set.
bool RealtimeClient::JoinLobby(const std::string& name, LobbyType type) {
    if (!Require(mState == ClientState::ConnectedToMaster || mState == ClientState::JoinedLobby, "JoinLobby"))
        return false;
    mLobbyName = name;
    mLobbyType = type;
    WireWriter w = Begin(Msg::JoinLobby);
    w.Str(name);
    w.U8(static_cast<uint8_t>(type));
    SendMsg(std::move(w));
    // Leaving the two accepted states makes a second lobby or room request fail its check while
    // this one is pending.
    SetState(ClientState::JoiningLobby);
    return true;
}

// Makes no state change of its own, unlike JoinLobby: a true result means the request was handed
// over, not that the lobby was left.
bool RealtimeClient::LeaveLobby() {
    if (!Require(mState == ClientState::JoinedLobby, "LeaveLobby")) return false;
    SendMsg(Begin(Msg::LeaveLobby));
    return true;
}

bool RealtimeClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (!Require(mState == ClientState::ConnectedToMaster || mState == ClientState::JoinedLobby,
                 "CreateRoom"))
        return false;
    RoomOptions o = options;
    // A lobby named by the caller wins. Otherwise the current lobby supplies name and type as a
    // pair, overwriting a type the caller set without a name.
    if (o.lobbyName.empty() && mInLobby) {
        o.lobbyName = mLobbyName;
        o.lobbyType = mLobbyType;
    }
    WireWriter w = Begin(Msg::CreateRoom);
    w.Str(name);
    Write(w, o);
    SendMsg(std::move(w));
    SetState(ClientState::Joining);
    return true;
}

bool RealtimeClient::JoinRoom(const std::string& name, bool rejoin) {
    if (!Require(mState == ClientState::ConnectedToMaster || mState == ClientState::JoinedLobby, "JoinRoom"))
        return false;
    WireWriter w = Begin(Msg::JoinRoom);
    w.Str(name);
    w.Bool(rejoin);
    SendMsg(std::move(w));
    SetState(ClientState::Joining);
    return true;
}

bool RealtimeClient::JoinRandomRoom(const std::string& filter, uint8_t expectedMaxPlayers,
                                    MatchmakingMode mode) {
    if (!Require(mState == ClientState::ConnectedToMaster || mState == ClientState::JoinedLobby,
                 "JoinRandomRoom"))
        return false;
    WireWriter w = Begin(Msg::JoinRandomRoom);
    w.Str(filter);
    w.U8(expectedMaxPlayers);
    w.U8(static_cast<uint8_t>(mode));
    // Matching is tied to the current lobby by name alone; the filter goes out as given.
    w.Str(mInLobby ? mLobbyName : std::string());
    SendMsg(std::move(w));
    SetState(ClientState::Joining);
    return true;
}

bool RealtimeClient::LeaveRoom(bool becomeInactive) {
    if (!Require(InRoom(), "LeaveRoom")) return false;
    WireWriter w = Begin(Msg::LeaveRoom);
    w.Bool(becomeInactive);
    SendMsg(std::move(w));
    // InRoom() turns false here while mRoom stays set, so room requests are refused although
    // CurrentRoom() still returns the room.
    SetState(ClientState::Leaving);
    return true;
}

// Only sends: CurrentRoom()->properties read right after this call still holds the old values.
bool RealtimeClient::SetRoomProperties(const PropertyTable& props) {
    if (!Require(InRoom(), "SetRoomProperties")) return false;
    WireWriter w = Begin(Msg::SetRoomProperties);
    w.Props(props);
    SendMsg(std::move(w));
    return true;
}

bool RealtimeClient::SetPlayerProperties(int32_t actor, const PropertyTable& props) {
    if (!Require(InRoom(), "SetPlayerProperties")) return false;
    WireWriter w = Begin(Msg::SetPlayerProperties);
    w.VarI(actor);
    w.Props(props);
    SendMsg(std::move(w));
    return true;
}

bool RealtimeClient::SetRoomFlags(bool open, bool visible) {
    if (!Require(InRoom(), "SetRoomFlags")) return false;
    WireWriter w = Begin(Msg::SetRoomFlags);
    w.Bool(open);
    w.Bool(visible);
    SendMsg(std::move(w));
    return true;
}

bool RealtimeClient::RaiseEvent(uint8_t code, const std::vector<Value>& data, EventReceivers receivers) {
    if (!Require(InRoom(), "RaiseEvent")) return false;
    WireWriter w = Begin(Msg::RaiseEvent);
    w.U8(code);
    w.U8(static_cast<uint8_t>(receivers));
    w.Values(data);
    SendMsg(std::move(w));
    return true;
}

bool RealtimeClient::Rpc(int32_t viewId, const std::string& method, RpcTarget target,
                         const std::vector<Value>& args) {
    if (!Require(InRoom(), "Rpc")) return false;
    // This info serves the local run only; the packet carries neither sender nor time.
    RpcInfo info;
    info.sender = mLocalActor;
    info.viewId = viewId;
    info.target = target;
    info.serverTime = ServerTimestamp();
    bool local = target == RpcTarget::All || target == RpcTarget::AllBuffered ||
                 (target == RpcTarget::MasterClient && IsMasterClient());
    // All and AllBuffered both send and run here. MasterClient on the master runs here without
    // sending; on another client it only sends. The remaining targets only send.
    bool send = !(target == RpcTarget::MasterClient && IsMasterClient());
    if (send) {
        WireWriter w = Begin(Msg::Rpc);
        w.VarI(viewId);
        w.Str(method);
        w.U8(static_cast<uint8_t>(target));
        w.Values(args);
        SendMsg(std::move(w));
    }
    // The sender's own run comes after the send so that a call made inside the handler follows it.
    if (local) RunRpc(viewId, method, args, info);
    return true;
}

int32_t RealtimeClient::Instantiate(const std::string& templateName, engine::Vector3 position,
                                    engine::Quaternion rotation, bool roomObject,
                                    const std::vector<Value>& data) {
    if (!Require(InRoom(), "Instantiate")) return 0;
    if (roomObject && !IsMasterClient()) {
        Log(LogLevel::Warning, "RealtimeClient: only the master client instantiates room objects");
        return 0;
    }
    int32_t viewId = 0;
    for (int tries = 0; tries < kViewIdsPerActor; ++tries) {
        // Each actor draws ids from its own block, so clients need not agree on them. With a block
        // size of 1000, actor 3 at sub 999 gets 3999; the next sub is 999 % 999 + 1 = 1, giving
        // 3001. Sub 0 is never used, and ids still in mViewOwners are skipped.
        int32_t candidate = mLocalActor * kViewIdsPerActor + mNextViewSub;
        mNextViewSub = mNextViewSub % (kViewIdsPerActor - 1) + 1;
        if (!mViewOwners.count(candidate)) {
            viewId = candidate;
            break;
        }
    }
    if (viewId == 0) {
        Log(LogLevel::Error, "RealtimeClient: no free view id left");
        return 0;
    }
    InstantiateData d;
    d.viewId = viewId;
    // A room object has owner 0 although its id lies in the creator's block, so ownership must
    // come from mViewOwners, never from the id. Owner 0 also lets control follow a change of
    // master.
    d.owner = roomObject ? 0 : mLocalActor;
    d.creator = mLocalActor;
    d.templateName = templateName;
    d.position = position;
    d.rotation = rotation;
    d.data = data;
    d.serverTime = ServerTimestamp();
    WireWriter w = Begin(Msg::Instantiate);
    Write(w, d);
    SendMsg(std::move(w));
    // Recorded before the callback, so a host that calls ViewOwner, Destroy or Instantiate from
    // OnInstantiate finds this id known and taken.
    mViewOwners[viewId] = d.owner;
    if (mViews) mViews->OnInstantiate(d);
    return viewId;
}

bool RealtimeClient::Destroy(int32_t viewId) {
    if (!Require(InRoom(), "Destroy")) return false;
    auto owner = ViewOwner(viewId);
    if (!owner) {
        Log(LogLevel::Warning, fmt::format("RealtimeClient: network destroy of unknown view {}", viewId));
        return false;
    }
    // Room and scene objects have owner 0, which leaves them to the master; the master may also
    // destroy other players' views.
    if (*owner != mLocalActor && !IsMasterClient()) {
        Log(LogLevel::Warning,
            fmt::format("RealtimeClient: view {} is neither ours nor are we master", viewId));
        return false;
    }
    WireWriter w = Begin(Msg::Destroy);
    w.VarI(viewId);
    SendMsg(std::move(w));
    // The local object goes now, without waiting for an answer.
    DestroyLocal(viewId);
    return true;
}

// Sent unreliably, so a record may be lost and true does not mean it arrived.
bool RealtimeClient::SendState(int32_t viewId, const Bytes& record) {
    if (!InRoom()) return false;
    WireWriter w = Begin(Msg::StateUpdate);
    w.VarI(viewId);
    w.Blob(record);
    SendMsg(std::move(w), Channel::Unreliable);
    return true;
}

std::optional<int32_t> RealtimeClient::ViewOwner(int32_t viewId) const {
    auto it = mViewOwners.find(viewId);
    if (it != mViewOwners.end()) return it->second;
    // Ids from 1 to kViewIdsPerActor - 1 count as scene views without being registered, until they
    // are marked destroyed. An empty result means unknown, distinct from owner 0.
    if (viewId > 0 && viewId < kViewIdsPerActor && !mDestroyedSceneViews.count(viewId)) return 0;
    return std::nullopt;
}

int32_t RealtimeClient::ControllerOf(int32_t owner) const {
    if (owner != 0) return owner;
    return mRoom ? mRoom->masterActor : 0;
}

bool RealtimeClient::IsMine(int32_t owner) const {
    if (!mRoom) return true;  // outside a room every object is local
    // With actor 2 as master, owner 0 is "mine" on actor 2 only, while owner 3 is "mine" on actor
    // 3 and not on the master.
    return ControllerOf(owner) == mLocalActor;
}

bool RealtimeClient::OpCustom(uint8_t code, const ParamTable& params) {
    if (IsReservedOperationCode(code)) {
        Log(LogLevel::Error,
            fmt::format("RealtimeClient: operation code {} is reserved by the client", code));
        return false;
    }
    // Custom operations are also allowed while a lobby or room join is pending, when the lobby and
    // room requests are refused.
    if (!Require(
            IsConnectedAndReady() || mState == ClientState::Joining || mState == ClientState::JoiningLobby,
            "OpCustom"))
        return false;
    WireWriter w = Begin(Msg::Operation);
    w.U8(code);
    w.Params(params);
    SendMsg(std::move(w));
    return true;
}

void RealtimeClient::PauseIncoming(bool paused) {
    // Only the flag changes: resuming delivers nothing inside this call, the queue waits for
    // Service(). Requests can still be sent while paused.
    mPaused = paused;
}

}  // namespace engine::net
