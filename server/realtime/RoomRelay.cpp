// Everything that happens inside a room: entering and leaving, master selection, properties,
// events, remote calls with their buffer, networked objects and state streams.
#include <algorithm>

#include <fmt/format.h>

#include "server/realtime/PropertyRules.h"
#include "server/realtime/RealtimeServer.h"
#include "server/realtime/RoomView.h"

namespace tumbleroo::server::realtime {

using namespace engine::net;

namespace {
// Longest nickname, method name or template name accepted, in bytes rather than characters: 128
// passes, 129 is malformed.
constexpr size_t kMaxNameLength = 128;

}  // namespace

// The peer keeps its room by name, so a room that has been removed yields null here instead of a
// dangling pointer. The returned pointer stays good until that room is erased, because map nodes
// do not move.
RealtimeServer::Room* RealtimeServer::RoomOf(Peer& p) {
    if (p.room.empty()) return nullptr;
    auto it = mRooms.find(p.room);
    return it == mRooms.end() ? nullptr : &it->second;
}

// The packet is built once into mPacket and sent to each active member in actor order. Actor
// numbers start at 1, so the default exceptActor of -1 leaves nobody out. A send never erases a
// peer in this loop, since cuts wait in Peer::kick.
void RealtimeServer::ToRoom(Room& room, Msg m, std::span<const uint8_t> payload, int32_t exceptActor,
                            Channel ch) {
    BuildPacket(m, payload);
    for (auto& [actor, member] : room.members) {
        if (member.inactive || actor == exceptActor) continue;
        auto it = mPeers.find(member.connection);
        if (it != mPeers.end()) SendBuilt(it->second, ch);
    }
}

// The master is the active member with the lowest actor number, which the ordered map gives first.
// With 2 inactive and 3 and 5 active, 3 is master. Zero means nobody is active, and then there is
// nobody to tell.
void RealtimeServer::UpdateMaster(Room& room) {
    int32_t lowest = 0;
    for (const auto& [actor, m] : room.members)
        if (!m.inactive) {
            lowest = actor;
            break;
        }
    if (lowest == room.master) return;
    room.master = lowest;
    if (lowest == 0) return;
    WireWriter w;
    w.VarI(lowest);
    ToRoom(room, Msg::MasterChanged, w.Data());
}

// A rejoinActor of 0 means a newcomer. The order of sends matters: the joiner gets the snapshot,
// then the cache, and only then do the others hear of it, so a failed snapshot can be undone
// unseen.
void RealtimeServer::EnterRoom(Peer& p, Room& room, bool created, int32_t rejoinActor) {
    p.lobby.reset();
    // With nextActor at 4, a newcomer becomes 4 and the counter moves to 5. A returning member
    // keeps its old number and with it the view ids and objects tied to that number.
    int32_t actor = rejoinActor ? rejoinActor : room.nextActor++;
    // For a returning member this finds the existing row, so its properties survive the absence;
    // for a newcomer it makes an empty one.
    Member& m = room.members[actor];
    m.actor = actor;
    m.connection = p.id;
    m.nickname = p.nickname;
    m.userId = p.userId;
    m.inactive = false;
    p.room = room.name;
    p.actor = actor;

    // The master is chosen before the snapshot so the joiner sees the right one; the others hear
    // of a switch (a returning lower actor number) after they hear of the joiner.
    int32_t oldMaster = room.master;
    // The joiner is already active in the map, so a master is always found. If 3 is master, a
    // returning 1 takes over, while a newcomer 4 changes nothing. UpdateMaster is not used because
    // it would broadcast at once.
    for (const auto& [a, mm] : room.members)
        if (!mm.inactive) {
            room.master = a;
            break;
        }

    RoomSnapshot s;
    s.name = room.name;
    s.maxPlayers = room.options.maxPlayers;
    s.isOpen = room.options.isOpen;
    s.isVisible = room.options.isVisible;
    s.properties = room.options.customProperties;
    s.lobbyProperties = room.options.lobbyProperties;
    s.localActor = actor;
    s.masterActor = room.master;
    // The list includes the joiner itself and the inactive members.
    for (const auto& [a, mm] : room.members)
        s.members.push_back({a, mm.nickname, mm.userId, mm.properties, mm.inactive});
    s.destroyedSceneViews.assign(room.destroyedSceneViews.begin(), room.destroyedSceneViews.end());
    WireWriter w;
    w.Bool(created);
    Write(w, s);
    if (!Send(p, Msg::RoomJoined, w)) {
        // The joiner would wait for ever: undo the entry and tell it.
        if (rejoinActor) {
            // The row stays, so the member can try again, and inactiveSinceMs still holds the time
            // it first went away.
            m.inactive = true;
            m.connection = 0;
        } else {
            // No other member has heard of this number, so it can be handed out again: the counter
            // goes from 5 back to 4. The reference m is dead from here on.
            room.members.erase(actor);
            --room.nextActor;
        }
        // The switch was never announced, so putting the old value back needs no message.
        room.master = oldMaster;
        p.room.clear();
        p.actor = 0;
        if (room.ActiveCount() == 0) room.emptySinceMs = Now();
        // A connection already marked to be cut gets no failure message.
        if (!p.kick)
            Fail(p, created ? FailedOp::CreateRoom : FailedOp::JoinRoom, ErrorCode::InternalError,
                 "The room could not be sent.");
        return;
    }
    // Live objects and buffered calls, in the order they were made, exactly once.
    for (const CacheEntry& e : room.cache) SendRaw(p, e.type, e.payload);

    WireWriter j;
    Write(j, MemberInfo{actor, m.nickname, m.userId, m.properties, false});
    ToRoom(room, Msg::PlayerJoined, j.Data(), actor);
    // An old master of 0 means the room had no active member before, so nobody else needs the
    // news. The joiner is left out because its snapshot already names the master.
    if (room.master != oldMaster && oldMaster != 0) {
        WireWriter mw;
        mw.VarI(room.master);
        ToRoom(room, Msg::MasterChanged, mw.Data(), actor);
    }
    MarkLobbyDirty(room.options.lobbyName);
}

// Takes a member out for good or marks it inactive, then tells the rest. The room itself stays
// even when its last member goes; only emptySinceMs is set.
void RealtimeServer::RemoveMember(Room& room, int32_t actor, bool becomeInactive) {
    auto it = room.members.find(actor);
    if (it == room.members.end()) return;
    // The handler runs before anything changes, so it still sees the member with its connection. A
    // member already inactive was reported when it went inactive and is not reported twice.
    if (mHandler && !it->second.inactive) mHandler->OnLeavingRoom(RoomView(room), actor);
    Member& m = it->second;
    if (m.connection) {
        auto pit = mPeers.find(m.connection);
        if (pit != mPeers.end()) {
            pit->second.room.clear();
            pit->second.actor = 0;
        }
    }
    // A request to stay inactive counts only when the room has a playerTtlMs; with 0 the member is
    // removed outright.
    bool keep = becomeInactive && room.options.playerTtlMs != 0;
    WireWriter w;
    w.VarI(actor);
    w.Bool(keep);
    if (keep) {
        m.inactive = true;
        m.connection = 0;
        m.inactiveSinceMs = Now();
    } else {
        // The member's own objects go with it; room objects stay.
        std::vector<int32_t> owned;
        // The ids are gathered first because DestroyView erases from room.views, which would break
        // this loop's iterator.
        for (const auto& [id, v] : room.views)
            if (v.owner == actor) owned.push_back(id);
        // Erasing the row before the objects keeps their destroy messages from going to the
        // leaver. Both it and m are invalid afterwards.
        room.members.erase(it);
        for (int32_t id : owned) DestroyView(room, id, -1);
    }
    // The others hear of the departure before UpdateMaster names a successor. The leaver gets
    // neither message, as its row is gone or inactive.
    ToRoom(room, Msg::PlayerLeft, w.Data());
    UpdateMaster(room);
    if (room.ActiveCount() == 0) room.emptySinceMs = Now();
    MarkLobbyDirty(room.options.lobbyName);
}

void RealtimeServer::RemoveRoom(const std::string& name) {
    auto it = mRooms.find(name);
    if (it == mRooms.end()) return;
    for (auto& [actor, m] : it->second.members) {
        auto pit = mPeers.find(m.connection);
        if (m.connection && pit != mPeers.end()) pit->second.room.clear();
    }
    // This reads the lobby name from the room, so it must come before the erase.
    MarkLobbyDirty(it->second.options.lobbyName);
    Log(LogLevel::Info, fmt::format("RealtimeServer: room '{}' removed", name));
    mRooms.erase(it);
}

// Drops the view's instantiation and its buffered calls together, so a later joiner is not sent
// calls for an object it never received.
void RealtimeServer::DestroyView(Room& room, int32_t viewId, int32_t exceptActor) {
    room.cache.erase(std::remove_if(room.cache.begin(), room.cache.end(),
                                    [&](const CacheEntry& e) { return e.viewId == viewId; }),
                     room.cache.end());
    // Ids below kViewIdsPerActor are never in views, because OnInstantiate accepts only ids in an
    // actor's own range and actors start at 1. They belong to the scene, so their removal is
    // remembered and listed in each later snapshot.
    if (!room.views.erase(viewId) && viewId < kViewIdsPerActor) room.destroyedSceneViews.insert(viewId);
    WireWriter w;
    w.VarI(viewId);
    ToRoom(room, Msg::DestroyRelay, w.Data(), exceptActor);
}

// A registered view is controlled by its owner, or by the master when its owner is 0. An
// unregistered id counts only in the scene range, where the master controls it.
bool RealtimeServer::IsController(const Room& room, int32_t actor, int32_t viewId) const {
    auto it = room.views.find(viewId);
    if (it != room.views.end())
        return it->second.owner == actor || (it->second.owner == 0 && actor == room.master);
    return viewId > 0 && viewId < kViewIdsPerActor && actor == room.master;
}

void RealtimeServer::OnLeaveRoom(Peer& p, WireReader& r) {
    bool inactive = r.Bool();
    if (!r.Done()) return Bad(p, Msg::LeaveRoom, "malformed");
    Room* room = RoomOf(p);
    if (!room) return Unauthorised(p, Msg::LeaveRoom, "not in a room");
    // The actor number goes in by value, which matters because RemoveMember resets p.actor to 0.
    RemoveMember(*room, p.actor, inactive);
    Send(p, Msg::RoomLeft, WireWriter{});
}

void RealtimeServer::OnSetNickname(Peer& p, WireReader& r) {
    std::string name = r.Str();
    if (!r.Done() || name.size() > kMaxNameLength) return Bad(p, Msg::SetNickname, "malformed");
    // The name is stored on the peer even outside a room; EnterRoom copies it into the member row
    // later.
    p.nickname = name;
    Room* room = RoomOf(p);
    if (!room) return;
    room->members[p.actor].nickname = name;
    WireWriter w;
    w.VarI(p.actor);
    w.Str(name);
    ToRoom(*room, Msg::NicknameChanged, w.Data(), p.actor);
}

void RealtimeServer::OnSetRoomProperties(Peer& p, WireReader& r) {
    PropertyTable props = r.Props();
    if (!r.Done()) return Bad(p, Msg::SetRoomProperties, "malformed");
    Room* room = RoomOf(p);
    if (!room) return Unauthorised(p, Msg::SetRoomProperties, "not in a room");
    // A write is all or nothing: one refused key rejects the whole table, and the merge happens
    // only after both checks have passed.
    for (const auto& [k, v] : props)
        if (std::string why = RoomKeyRefusal(k, p.nickname, p.actor == room->master); !why.empty())
            return RefuseRequest(p, Msg::SetRoomProperties, why);
    const PropertyLimits& limits = mSettings.properties;
    if (std::string why = WriteRefusal(room->options.customProperties, props, room->options.lobbyProperties,
                                       limits, limits.maxRoomBytes, limits.maxRoomKeys);
        !why.empty())
        return RefuseRequest(p, Msg::SetRoomProperties, why);
    MergeProperties(room->options.customProperties, props);
    WireWriter w;
    w.VarI(p.actor);
    w.Props(props);
    // Everyone, the writer included, sees the write when it is relayed, in the order written.
    ToRoom(*room, Msg::RoomPropertiesChanged, w.Data());
    // The room list is refreshed only when a written key is among the lobby properties, and one
    // match is enough.
    for (const auto& [k, v] : props)
        if (std::find(room->options.lobbyProperties.begin(), room->options.lobbyProperties.end(), k) !=
            room->options.lobbyProperties.end()) {
            MarkLobbyDirty(room->options.lobbyName);
            break;
        }
}

void RealtimeServer::OnSetPlayerProperties(Peer& p, WireReader& r) {
    int32_t actor = r.I32();
    PropertyTable props = r.Props();
    if (!r.Done()) return Bad(p, Msg::SetPlayerProperties, "malformed");
    Room* room = RoomOf(p);
    if (!room) return Unauthorised(p, Msg::SetPlayerProperties, "not in a room");
    auto it = room->members.find(actor);
    if (it == room->members.end()) return Unauthorised(p, Msg::SetPlayerProperties, "no such member");
    // An unknown actor is only counted as unauthorised above, but a write to another real member
    // is also answered with a failure.
    if (actor != p.actor) return RefuseRequest(p, Msg::SetPlayerProperties, "another member's properties");
    const PropertyLimits& limits = mSettings.properties;
    if (std::string why =
            WriteRefusal(it->second.properties, props, {}, limits, limits.maxMemberBytes, limits.maxRoomKeys);
        !why.empty())
        return RefuseRequest(p, Msg::SetPlayerProperties, why);
    MergeProperties(it->second.properties, props);
    WireWriter w;
    // Writer and target are the same number here, yet the message carries both.
    w.VarI(p.actor);
    w.VarI(actor);
    w.Props(props);
    ToRoom(*room, Msg::PlayerPropertiesChanged, w.Data());
}

void RealtimeServer::OnSetRoomFlags(Peer& p, WireReader& r) {
    bool open = r.Bool();
    bool visible = r.Bool();
    if (!r.Done()) return Bad(p, Msg::SetRoomFlags, "malformed");
    Room* room = RoomOf(p);
    if (!room) return Unauthorised(p, Msg::SetRoomFlags, "not in a room");
    if (p.actor != room->master)
        return RefuseRequest(p, Msg::SetRoomFlags, "only the master opens and hides the room");
    room->options.isOpen = open;
    room->options.isVisible = visible;
    WireWriter w;
    w.Bool(open);
    w.Bool(visible);
    ToRoom(*room, Msg::RoomFlagsChanged, w.Data());
    MarkLobbyDirty(room->options.lobbyName);
}

// Events are relayed and not cached, so a later joiner never sees them. The range check on
// receivers comes before the cast to the enum.
void RealtimeServer::OnRaiseEvent(Peer& p, WireReader& r) {
    uint8_t code = r.U8();
    uint8_t receivers = r.U8();
    std::vector<Value> data = r.Values();
    if (!r.Done() || receivers > 2) return Bad(p, Msg::RaiseEvent, "malformed");
    Room* room = RoomOf(p);
    if (!room) return Unauthorised(p, Msg::RaiseEvent, "not in a room");
    WireWriter w;
    w.VarI(p.actor);
    w.U8(code);
    w.Values(data);
    switch (static_cast<EventReceivers>(receivers)) {
        case EventReceivers::Others:
            ToRoom(*room, Msg::EventRelay, w.Data(), p.actor);
            break;
        case EventReceivers::All:
            ToRoom(*room, Msg::EventRelay, w.Data());
            break;
        case EventReceivers::MasterClient: {
            // With no active member the master is 0 and the lookup finds nothing. A master that
            // raises the event itself gets it back.
            auto it = room->members.find(room->master);
            if (it == room->members.end()) break;
            auto pit = mPeers.find(it->second.connection);
            if (pit != mPeers.end()) SendRaw(pit->second, Msg::EventRelay, w.Data());
            break;
        }
    }
}

// Relays the call by its target, buffers it if asked, then tells the handler.
void RealtimeServer::OnRpc(Peer& p, WireReader& r) {
    int32_t viewId = r.I32();
    std::string method = r.Str();
    uint8_t target = r.U8();
    std::vector<Value> args = r.Values();
    if (!r.Done() || viewId <= 0 || method.empty() || method.size() > kMaxNameLength ||
        target > static_cast<uint8_t>(RpcTarget::AllBufferedViaServer))
        return Bad(p, Msg::Rpc, "malformed");
    Room* room = RoomOf(p);
    if (!room) return Unauthorised(p, Msg::Rpc, "not in a room");
    ++mStats.rpcs;
    auto t = static_cast<RpcTarget>(target);
    WireWriter w;
    w.VarI(p.actor);
    w.VarI(viewId);
    w.Str(method);
    w.U8(target);
    w.Values(args);
    // Stamped once, so a buffered call replayed to a later joiner still carries the time it was
    // first made.
    w.U32(ServerTime());
    switch (t) {
        case RpcTarget::All:
        case RpcTarget::AllBuffered:
        case RpcTarget::Others:
        case RpcTarget::OthersBuffered:
            // The sender gets no copy here, even for All; the ViaServer targets below send it one,
            // in the same order as everyone else's.
            ToRoom(*room, Msg::RpcRelay, w.Data(), p.actor);
            break;
        case RpcTarget::AllViaServer:
        case RpcTarget::AllBufferedViaServer:
            ToRoom(*room, Msg::RpcRelay, w.Data());
            break;
        case RpcTarget::MasterClient: {
            auto it = room->members.find(room->master);
            if (it == room->members.end()) break;
            auto pit = mPeers.find(it->second.connection);
            if (pit != mPeers.end()) SendRaw(pit->second, Msg::RpcRelay, w.Data());
            break;
        }
    }
    if (IsBuffered(t)) {
        // A buffered call needs a view that is registered or an undestroyed scene view. If it has
        // neither, the call has already been relayed and only the buffering is refused.
        bool known = room->views.count(viewId) ||
                     (viewId < kViewIdsPerActor && !room->destroyedSceneViews.count(viewId));
        if (known)
            room->cache.push_back({Msg::RpcRelay, viewId, w.Take()});
        else
            Unauthorised(p, Msg::Rpc, "buffered call for a view that does not exist");
    }
    // The handler hears of the call whatever its target, and also when buffering was refused.
    if (mHandler) mHandler->OnRoomCall(RoomView(*room), p.actor, viewId, method, args);
}

void RealtimeServer::OnInstantiate(Peer& p, WireReader& r) {
    InstantiateData d;
    Read(r, d);
    if (!r.Done() || d.templateName.empty() || d.templateName.size() > kMaxNameLength)
        return Bad(p, Msg::Instantiate, "malformed");
    Room* room = RoomOf(p);
    if (!room) return Unauthorised(p, Msg::Instantiate, "not in a room");
    // Each actor has its own block of ids, so clients can pick ids without clashing. If
    // kViewIdsPerActor were 1000, actor 3 could use 3001 to 3999; 3000 itself is refused.
    if (d.viewId / kViewIdsPerActor != p.actor || d.viewId % kViewIdsPerActor == 0)
        return Unauthorised(p, Msg::Instantiate, "view id outside the sender's range");
    if (!(d.owner == p.actor || (d.owner == 0 && p.actor == room->master)))
        return Unauthorised(p, Msg::Instantiate, "owner is neither the sender nor the room (by its master)");
    if (room->views.count(d.viewId)) return Unauthorised(p, Msg::Instantiate, "view id in use");
    // Creator and time are set here, replacing whatever the client sent.
    d.creator = p.actor;
    d.serverTime = ServerTime();
    WireWriter w;
    Write(w, d);
    room->views[d.viewId] = {d.owner, d.creator};
    // Later joiners get the same bytes from the cache as present members get now.
    room->cache.push_back({Msg::InstantiateRelay, d.viewId, w.Data()});
    ToRoom(*room, Msg::InstantiateRelay, w.Data(), p.actor);
}

void RealtimeServer::OnDestroy(Peer& p, WireReader& r) {
    int32_t viewId = r.I32();
    if (!r.Done() || viewId <= 0) return Bad(p, Msg::Destroy, "malformed");
    Room* room = RoomOf(p);
    if (!room) return Unauthorised(p, Msg::Destroy, "not in a room");
    auto it = room->views.find(viewId);
    bool allowed = false;
    // The master may destroy any registered view, others only their own. A scene view can be
    // destroyed once, and only by the master. The sender is left out of the relay.
    if (it != room->views.end())
        allowed = it->second.owner == p.actor || p.actor == room->master;
    else if (viewId < kViewIdsPerActor)
        allowed = p.actor == room->master && !room->destroyedSceneViews.count(viewId);
    if (!allowed) return Unauthorised(p, Msg::Destroy, "neither owner nor master, or no such view");
    DestroyView(*room, viewId, p.actor);
}

void RealtimeServer::OnStateUpdate(Peer& p, WireReader& r) {
    int32_t viewId = r.I32();
    Bytes record = r.Blob();
    if (!r.Done()) return Bad(p, Msg::StateUpdate, "malformed");
    Room* room = RoomOf(p);
    if (!room) return;  // state racing a leave: not worth a log line
    if (!IsController(*room, p.actor, viewId))
        return Unauthorised(p, Msg::StateUpdate, "not the view's controller");
    WireWriter w;
    w.VarI(p.actor);
    w.VarI(viewId);
    w.Blob(record);
    // State goes out unreliably and is not cached, so a lost update is not repeated.
    ToRoom(*room, Msg::StateRelay, w.Data(), p.actor, Channel::Unreliable);
}

}  // namespace tumbleroo::server::realtime
