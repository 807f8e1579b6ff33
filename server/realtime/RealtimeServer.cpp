/*
 * Runs the rooms and lobbies of a realtime service on top of a polled transport. Service drains
 * the transport, and OnPacket gates a packet, dispatches it on its type, and leaves its handler to
 * read the payload, check it against the peer's state and then act or answer with Fail. Peers are
 * kept by connection id and rooms by name. Cutting a peer is usually a two-step affair: its kick
 * field is set, which stops further sends, and ApplyKicks removes it later, so a handler can go on
 * using its Peer reference in the meantime.
 */
#include "server/realtime/RealtimeServer.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "server/realtime/LobbyFilter.h"
#include "server/realtime/PropertyRules.h"

namespace tumbleroo::server::realtime {

using namespace engine::net;

namespace {

// The fields are given by position, so their order has to follow the one in OperationContext.
OperationContext ContextOf(const RealtimeServer::Peer& p, const ServerTransport& transport) {
    return {p.id, p.userId, p.nickname, p.appId, p.gameVersion, transport.PeerAddress(p.id)};
}

// The client pairs each reply with the oldest request of its code, so an operation the service will
// not hand on is still answered, under its own code.
void Refuse(RealtimeServer& server, GameServerHandler* handler, const OperationContext& ctx, uint8_t code,
            RefusedOperation why) {
    // With a handler the server sends nothing itself; without one it answers here, and the reason
    // in why goes unused.
    if (handler) return handler->OnRefusedOperation(server, ctx, code, why);
    OperationResponse resp;
    resp.code = code;
    resp.returnCode = ErrorCode::OperationInvalid;
    resp.debugMessage = "no game server";
    server.SendOperationResponse(ctx.connection, resp);
}

// An operation over the size limit from a greeted connection with the right cookie: its code is the
// first byte after the header.
bool OversizedOperation(const RealtimeServer::Peer& p, const std::vector<uint8_t>& data) {
    // This runs before AdmitPacket, so it checks greeting and cookie itself. The size must exceed
    // the header because the caller goes on to read the byte after it as the operation code.
    if (!p.guard.greeted || data.size() <= kHeaderSize || data[0] != static_cast<uint8_t>(Msg::Operation))
        return false;
    const uint32_t cookie = static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                            static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24;
    return cookie == p.guard.cookie;
}

}  // namespace

// Inactive members are left out here but still hold a seat: the full-room checks compare
// maxPlayers with members.size(), not with this count.
size_t RealtimeServer::Room::ActiveCount() const {
    size_t n = 0;
    for (const auto& [a, m] : members) n += m.inactive ? 0 : 1;
    return n;
}

// A seed of 0 means a seed from the system; a fixed one makes cookies, generated names and random
// picks repeatable. The settings argument is moved from, so mRandom reads mSettings, which must be
// declared before it.
RealtimeServer::RealtimeServer(ServerTransport& transport, RealtimeSettings settings,
                               std::function<uint64_t()> clockMs, LogSink log)
    : mTransport(transport),
      mSettings(std::move(settings)),
      mClock(std::move(clockMs)),
      mLog(log ? std::move(log) : DefaultLogSink()),
      mRandom(mSettings.seed ? mSettings.seed : SystemSeed()) {}

RealtimeServer::~RealtimeServer() = default;

void RealtimeServer::Log(LogLevel level, const std::string& text) const {
    mLog(level, text);
}

// Keeps the low 32 bits of the millisecond clock, so the value wraps to 0 after about 49.7 days.
uint32_t RealtimeServer::ServerTime() const {
    return static_cast<uint32_t>(Now()) + mSettings.timeOffsetMs;
}

std::vector<std::string> RealtimeServer::RoomNames() const {
    std::vector<std::string> v;
    for (const auto& [n, r] : mRooms) v.push_back(n);
    return v;
}

size_t RealtimeServer::CachedEntries(const std::string& room) const {
    auto it = mRooms.find(room);
    return it == mRooms.end() ? 0 : it->second.cache.size();
}

// ---- sending ----

void RealtimeServer::BuildPacket(Msg m, std::span<const uint8_t> payload) {
    // mPacket is one buffer reused between sends. Bytes 1 to 4 are left for SendBuilt to fill with
    // the cookie, so a packet built once can go to several peers.
    mPacket.resize(kHeaderSize + payload.size());
    mPacket[0] = static_cast<uint8_t>(m);
    std::copy(payload.begin(), payload.end(), mPacket.begin() + kHeaderSize);
}

bool RealtimeServer::SendBuilt(Peer& p, Channel ch) {
    // Once a cut is decided nothing more is queued here, and the first cause is kept.
    if (p.kick) return false;
    if (mTransport.Backlog(p.id) >= mSettings.limits.maxOutgoingBacklog) {
        // A consumer that does not keep up is cut off rather than silently missing messages.
        ++mStats.slowConsumerKicks;
        p.kick = DisconnectCause::SlowConsumer;
        return false;
    }
    // The cookie goes in low byte first, as AdmitPacket reads it: 0x12345678 becomes 78 56 34 12.
    uint32_t c = p.guard.cookie;
    mPacket[1] = static_cast<uint8_t>(c);
    mPacket[2] = static_cast<uint8_t>(c >> 8);
    mPacket[3] = static_cast<uint8_t>(c >> 16);
    mPacket[4] = static_cast<uint8_t>(c >> 24);
    // A failed send is counted and logged but does not cut the peer. Callers that owe the client
    // something look at the result, as SendRoomList does.
    if (!mTransport.Send(p.id, ch, mPacket)) {
        ++mStats.sendFailures;
        Log(LogLevel::Error, fmt::format("RealtimeServer: could not send {} ({} bytes) to connection {}",
                                         MsgName(static_cast<Msg>(mPacket[0])), mPacket.size(), p.id));
        return false;
    }
    ++mStats.relayed;
    return true;
}

bool RealtimeServer::SendRaw(Peer& p, Msg m, std::span<const uint8_t> payload, Channel ch) {
    BuildPacket(m, payload);
    return SendBuilt(p, ch);
}

bool RealtimeServer::Send(Peer& p, Msg m, const WireWriter& payload, Channel ch) {
    return SendRaw(p, m, payload.Data(), ch);
}

void RealtimeServer::Fail(Peer& p, FailedOp op, int16_t code, const std::string& message) {
    WireWriter w;
    w.U8(static_cast<uint8_t>(op));
    w.VarI(code);
    w.Str(message);
    Send(p, Msg::OperationFailed, w);
}

// The result tells whether the connection is known and greeted. It stays true when the send itself
// fails.
bool RealtimeServer::SendOperationResponse(ConnectionId c, const OperationResponse& r) {
    auto it = mPeers.find(c);
    if (it == mPeers.end() || !it->second.guard.greeted) return false;
    WireWriter w;
    Write(w, r);
    Send(it->second, Msg::OperationResponse, w);
    return true;
}

// Only marks the peer, so it may be called while mPeers is being walked; the cut follows in the
// next ApplyKicks. An earlier cause is not overwritten.
void RealtimeServer::Kick(ConnectionId c, DisconnectCause cause) {
    auto it = mPeers.find(c);
    if (it == mPeers.end()) return;
    if (!it->second.kick) it->second.kick = cause;
}

void RealtimeServer::ApplyKicks() {
    // The peers to cut are collected first because Drop erases from mPeers, which would break a
    // loop over it.
    std::vector<std::pair<ConnectionId, DisconnectCause>> kicks;
    for (auto& [id, p] : mPeers)
        if (p.kick) kicks.emplace_back(id, *p.kick);
    for (auto [id, cause] : kicks) {
        // Looked up again because dropping an earlier peer runs room code and the handler in
        // between.
        auto it = mPeers.find(id);
        if (it == mPeers.end()) continue;
        Peer& p = it->second;
        // The Kick message goes out ahead of the cut even to a slow consumer.
        WireWriter w = BeginPacket(Msg::Kick, p.guard.cookie);
        w.U8(static_cast<uint8_t>(cause));
        // Goes straight to the transport, since SendBuilt refuses a peer whose kick is set. The
        // flush must come before Disconnect so that the message is handed over while the
        // connection still exists.
        mTransport.Send(id, Channel::Reliable, w.Data());
        mTransport.Flush();
        Log(LogLevel::Warning,
            fmt::format("RealtimeServer: connection {} cut: {}", id, DisconnectCauseName(cause)));
        mTransport.Disconnect(id);
        Drop(id);
    }
}

// ---- the loop ----

void RealtimeServer::Service() {
    // The order of the steps matters. Packets come first, then the handler and the timers, so that
    // kicks from these three are applied before room lists are built and the lists are not sent to
    // peers already cut.
    TransportEvent ev;
    while (mTransport.Poll(ev)) {
        switch (ev.kind) {
            case TransportEvent::Kind::Connected: {
                // A connection over the limit gets no Peer, so later events for it find nothing
                // and are ignored.
                if (mPeers.size() >= mSettings.limits.maxConnections) {
                    mTransport.Disconnect(ev.connection);
                    break;
                }
                Peer& p = mPeers[ev.connection];
                p.id = ev.connection;
                // Both times start at the present. Left at 0, lastSeenMs would make CheckTimers
                // end the new connection at once on a clock already past timeoutMs.
                p.guard.lastSeenMs = Now();
                p.guard.windowStartMs = Now();
                break;
            }
            case TransportEvent::Kind::Disconnected:
                Log(LogLevel::Info, fmt::format("RealtimeServer: connection {} closed", ev.connection));
                Drop(ev.connection);
                break;
            case TransportEvent::Kind::Received: {
                auto it = mPeers.find(ev.connection);
                // Packets still queued from a peer that was dropped or marked for a cut earlier in
                // this loop are skipped.
                if (it == mPeers.end() || it->second.kick) break;
                OnPacket(it->second, ev.channel, ev.data);
                break;
            }
        }
    }
    if (mHandler) mHandler->OnService(*this);
    CheckTimers();
    ApplyKicks();
    for (const std::string& lobby : mDirtyLobbies)
        for (auto& [id, p] : mPeers)
            if (p.lobby && *p.lobby == lobby) SendRoomList(p);
    // Cleared before the second ApplyKicks, which cuts peers found too slow while the lists were
    // sent. A lobby marked dirty by those cuts then stays marked for the next Service.
    mDirtyLobbies.clear();
    ApplyKicks();
    mTransport.Flush();
}

void RealtimeServer::CheckTimers() {
    uint64_t now = Now();
    for (auto& [id, p] : mPeers) {
        // With a timeout of 15000, a peer last seen at 1000 is cut once the clock reaches 16000.
        // Only packets that AdmitPacket lets through move lastSeenMs, so rejected ones do not keep
        // a connection alive.
        if (!p.kick && now - p.guard.lastSeenMs >= mSettings.limits.timeoutMs) {
            ++mStats.timeouts;
            p.kick = DisconnectCause::ServerTimeout;
        }
    }
    // Inactive members whose time-to-live ran out, and empty rooms past theirs.
    std::vector<std::pair<std::string, int32_t>> expired;
    // Names and actor numbers are gathered first and acted on after the loops, so members and
    // rooms are not removed while they are being walked.
    std::vector<std::string> emptyRooms;
    for (auto& [name, room] : mRooms) {
        for (auto& [actor, m] : room.members) {
            int32_t ttl = room.options.playerTtlMs;
            // A negative time-to-live never expires an inactive member by itself, while 0 expires
            // it on the next check.
            if (m.inactive && ttl >= 0 && now - m.inactiveSinceMs >= static_cast<uint64_t>(ttl))
                expired.emplace_back(name, actor);
        }
        // A room with only inactive members counts as empty. With a playerTtlMs of 60000 and an
        // emptyRoomTtlMs of 0, such a room is listed for removal here although its members have
        // time left. A negative emptyRoomTtlMs is taken as 0.
        if (room.ActiveCount() == 0 &&
            now - room.emptySinceMs >= static_cast<uint64_t>(std::max(0, room.options.emptyRoomTtlMs)))
            emptyRooms.push_back(name);
    }
    for (auto& [name, actor] : expired) {
        auto it = mRooms.find(name);
        // The room is looked up by name again in case an earlier removal ended it.
        if (it != mRooms.end()) RemoveMember(it->second, actor, false);
    }
    for (auto& name : emptyRooms) RemoveRoom(name);
}

// Takes a peer out of its room and lobby, then tells the handler, and erases it last because p
// refers into mPeers. A caller's own Peer reference is dead afterwards. An unknown id is ignored,
// so a Disconnected event after Goodbye does no harm.
void RealtimeServer::Drop(ConnectionId c) {
    auto it = mPeers.find(c);
    if (it == mPeers.end()) return;
    Peer& p = it->second;
    if (Room* room = RoomOf(p)) {
        // A dropped connection leaves as inactive when the room keeps members for a while.
        RemoveMember(*room, p.actor, room->options.playerTtlMs != 0);
    }
    LeaveLobbyQuietly(p);
    if (mHandler && p.guard.greeted) mHandler->OnConnectionClosed(c);
    mPeers.erase(c);
}

// For messages that break the protocol: they are counted and logged, but the client gets no answer
// from here. A caller that owes one, or wants the connection ended, does that itself.
void RealtimeServer::Bad(Peer& p, Msg m, const char* why) {
    ++mStats.badMessages;
    Log(LogLevel::Warning,
        fmt::format("RealtimeServer: dropped {} from connection {}: {}", MsgName(m), p.id, why));
}

void RealtimeServer::Unauthorised(Peer& p, Msg m, std::string_view why) {
    ++mStats.unauthorised;
    Log(LogLevel::Warning,
        fmt::format("RealtimeServer: refused {} from connection {}: {}", MsgName(m), p.id, why));
}

// Unlike Bad, this also tells the client why its request was turned down.
void RealtimeServer::RefuseRequest(Peer& p, Msg m, const std::string& why) {
    Unauthorised(p, m, why);
    Fail(p, FailedOp::Other, ErrorCode::OperationInvalid, fmt::format("{} refused: {}", MsgName(m), why));
}

// The flat dispatch of client-to-server messages.
void RealtimeServer::OnPacket(Peer& p, Channel ch, const std::vector<uint8_t>& data) {
    // Has to run before AdmitPacket, which drops oversized packets unanswered. It therefore keeps
    // the oversized count itself.
    if (data.size() > mSettings.limits.maxMessageBytes && OversizedOperation(p, data)) {
        ++mStats.oversized;
        Bad(p, Msg::Operation, "oversized");
        return Refuse(*this, mHandler, ContextOf(p, mTransport), data[kHeaderSize],
                      RefusedOperation::Oversized);
    }
    uint8_t type = 0;
    uint32_t cookie = 0;
    switch (AdmitPacket(p.guard, mSettings.limits, mStats, Now(), data, static_cast<uint8_t>(Msg::Hello),
                        type, cookie)) {
        case Admit::Drop:
            // AdmitPacket drops an oversized packet before reading its header, so type and cookie
            // are still 0 here and Oversized reads them from the data again.
            if (data.size() > mSettings.limits.maxMessageBytes) Oversized(p, data);
            return;
        case Admit::Flood:
            ++mStats.floodKicks;
            p.kick = DisconnectCause::MessageFlood;
            return;
        case Admit::Ok:
            break;
    }
    WireReader r(std::span<const uint8_t>(data).subspan(kHeaderSize));
    auto m = static_cast<Msg>(type);
    // The type byte may hold a number that is no known message. Such a packet is only counted,
    // since Bad would need a name to print.
    if (MsgName(m) == nullptr || !IsClientToServer(m)) {
        ++mStats.badMessages;
        return;
    }
    // StateUpdate is the one message accepted on the unreliable channel. A custom operation sent
    // there is still refused under its own code, so the client's pairing of replies with requests
    // holds.
    if (ch == Channel::Unreliable && m != Msg::StateUpdate) {
        Bad(p, m, "on the unreliable channel");
        if (m == Msg::Operation && data.size() > kHeaderSize)
            Refuse(*this, mHandler, ContextOf(p, mTransport), data[kHeaderSize], RefusedOperation::Malformed);
        return;
    }
    switch (m) {
        case Msg::Hello:
            return OnHello(p, r);
        case Msg::Ping:
            return OnPing(p, r);
        case Msg::JoinLobby:
            return OnJoinLobby(p, r);
        case Msg::LeaveLobby:
            return OnLeaveLobby(p, r);
        case Msg::CreateRoom:
            return OnCreateRoom(p, r);
        case Msg::JoinRoom:
            return OnJoinRoom(p, r);
        case Msg::JoinRandomRoom:
            return OnJoinRandomRoom(p, r);
        case Msg::LeaveRoom:
            return OnLeaveRoom(p, r);
        case Msg::SetNickname:
            return OnSetNickname(p, r);
        case Msg::SetRoomProperties:
            return OnSetRoomProperties(p, r);
        case Msg::SetPlayerProperties:
            return OnSetPlayerProperties(p, r);
        case Msg::SetRoomFlags:
            return OnSetRoomFlags(p, r);
        case Msg::RaiseEvent:
            return OnRaiseEvent(p, r);
        case Msg::Rpc:
            return OnRpc(p, r);
        case Msg::Instantiate:
            return OnInstantiate(p, r);
        case Msg::Destroy:
            return OnDestroy(p, r);
        case Msg::StateUpdate:
            return OnStateUpdate(p, r);
        case Msg::Operation:
            return OnOperation(p, r);
        case Msg::Goodbye:
            if (!r.Done()) return Bad(p, m, "malformed");
            // Goodbye removes the peer at once instead of marking a kick, so p must not be touched
            // after Drop.
            mTransport.Disconnect(p.id);
            Drop(p.id);
            return;
        default:
            ++mStats.badMessages;
            return;
    }
}

// A request too large to read still gets an answer where its sender waits for one (custom
// operations are answered before the gate, under their own code).
void RealtimeServer::Oversized(Peer& p, std::span<const uint8_t> data) {
    if (data.size() <= kHeaderSize) return;
    // The cookie is checked here because the gate stopped at the size. Without a match there is no
    // answer, only the count already made.
    uint32_t cookie = data[1] | data[2] << 8 | data[3] << 16 | static_cast<uint32_t>(data[4]) << 24;
    if (!p.guard.greeted || cookie != p.guard.cookie) return;
    auto m = static_cast<Msg>(data[0]);
    const char* name = MsgName(m);
    Log(LogLevel::Warning, fmt::format("RealtimeServer: dropped {} of {} bytes from connection {}: too large",
                                       name ? name : "an unknown message", data.size(), p.id));
    // Room requests fail under their own operation so that the waiting request can be told apart;
    // other types share FailedOp::Other.
    switch (m) {
        case Msg::CreateRoom:
            return Fail(p, FailedOp::CreateRoom, ErrorCode::OperationInvalid, "Request too large.");
        case Msg::JoinRoom:
            return Fail(p, FailedOp::JoinRoom, ErrorCode::OperationInvalid, "Request too large.");
        case Msg::JoinRandomRoom:
            return Fail(p, FailedOp::JoinRandomRoom, ErrorCode::OperationInvalid, "Request too large.");
        default:
            return Fail(p, FailedOp::Other, ErrorCode::OperationInvalid,
                        fmt::format("{} too large", name ? name : "message"));
    }
}

void RealtimeServer::OnHello(Peer& p, WireReader& r) {
    p.appId = r.Str();
    p.gameVersion = r.Str();
    p.userId = r.Str();
    p.nickname = r.Str();
    // A malformed Hello ends the connection, where other malformed messages are merely dropped.
    // The peer stays ungreeted, so the handler is not told when it closes.
    if (!r.Done()) {
        Bad(p, Msg::Hello, "malformed");
        p.kick = DisconnectCause::InvalidProtocol;
        return;
    }
    // An empty setting accepts whatever the client names; a filled one must match exactly.
    if ((!mSettings.appId.empty() && p.appId != mSettings.appId) ||
        (!mSettings.gameVersion.empty() && p.gameVersion != mSettings.gameVersion)) {
        p.kick = DisconnectCause::InvalidProtocol;
        return;
    }
    // A client without an id gets 16 random hex digits. Welcome returns the id, and OnJoinRoom
    // uses it to find the place of an inactive member.
    if (p.userId.empty()) p.userId = fmt::format("{:016x}", mRandom.Next64());
    // Both are set before Welcome is sent, so its header already carries the new cookie that the
    // client must put in its later packets. The cookie is non-zero, as 0 is what a Hello carries.
    p.guard.greeted = true;
    p.guard.cookie = mRandom.Next();
    WireWriter w;
    w.U32(ServerTime());
    w.Str(p.userId);
    Send(p, Msg::Welcome, w);
}

void RealtimeServer::OnPing(Peer& p, WireReader& r) {
    uint32_t t = r.U32();
    if (!r.Done()) return Bad(p, Msg::Ping, "malformed");
    WireWriter w;
    // The client's own value comes back unchanged, so it can measure the round trip without the
    // server keeping anything.
    w.U32(t);
    w.U32(ServerTime());
    Send(p, Msg::Pong, w);
}

// ---- lobby ----

RoomInfo RealtimeServer::InfoOf(const Room& room) const {
    RoomInfo i;
    i.name = room.name;
    // The count travels in one byte, so 300 active members are shown as 255 instead of wrapping to
    // 44.
    i.playerCount = static_cast<uint8_t>(std::min<size_t>(255, room.ActiveCount()));
    i.maxPlayers = room.options.maxPlayers;
    i.isOpen = room.options.isOpen;
    // Only keys named as lobby-visible leave the room. A named key without a value is left out,
    // which makes a filter comparison on it unknown.
    for (const auto& key : room.options.lobbyProperties) {
        auto it = room.options.customProperties.find(key);
        if (it != room.options.customProperties.end()) i.properties[key] = it->second;
    }
    return i;
}

// The lists go out near the end of Service, so changes made during one pass are gathered there.
void RealtimeServer::MarkLobbyDirty(const std::string& lobby) {
    mDirtyLobbies.insert(lobby);
}

// The peer must be in a lobby, since p.lobby is dereferenced without a check.
void RealtimeServer::SendRoomList(Peer& p) {
    std::vector<const Room*> rooms;
    for (const auto& [n, room] : mRooms)
        if (room.options.lobbyName == *p.lobby && room.options.isVisible) rooms.push_back(&room);
    // Oldest first, as the fill-room mode reads them.
    std::sort(rooms.begin(), rooms.end(), [](const Room* a, const Room* b) { return a->serial < b->serial; });
    // Cut after sorting, so when there are too many rooms it is the newest that are missing.
    if (rooms.size() > mSettings.maxRoomsListed) rooms.resize(mSettings.maxRoomsListed);
    WireWriter w;
    w.VarU(rooms.size());
    for (const Room* room : rooms) Write(w, InfoOf(*room));
    // If the list cannot go out but the peer is not being cut, a short failure message takes its
    // place, so the client is not left waiting.
    if (!Send(p, Msg::RoomList, w) && !p.kick)
        Fail(p, FailedOp::Other, ErrorCode::InternalError, "The room list could not be sent.");
}

// For a peer that is going away: no LobbyLeft is sent, unlike in OnLeaveLobby.
void RealtimeServer::LeaveLobbyQuietly(Peer& p) {
    p.lobby.reset();
}

void RealtimeServer::OnJoinLobby(Peer& p, WireReader& r) {
    std::string name = r.Str();
    uint8_t type = r.U8();
    if (!r.Done() || (type != 0 && type != 2)) return Bad(p, Msg::JoinLobby, "malformed");
    if (!p.room.empty()) return Fail(p, FailedOp::JoinLobby, ErrorCode::OperationInvalid, "in a room");
    // Joining while in another lobby simply replaces it, without a LobbyLeft for the old one.
    p.lobby = name;
    WireWriter w;
    w.Str(name);
    Send(p, Msg::LobbyJoined, w);
    // The newcomer gets its first list right away, after LobbyJoined, and need not wait for the
    // lobby to change.
    SendRoomList(p);
}

void RealtimeServer::OnLeaveLobby(Peer& p, WireReader& r) {
    if (!r.Done()) return Bad(p, Msg::LeaveLobby, "malformed");
    if (!p.lobby) return;
    p.lobby.reset();
    Send(p, Msg::LobbyLeft, WireWriter{});
}

// ---- making and finding rooms ----

void RealtimeServer::OnCreateRoom(Peer& p, WireReader& r) {
    std::string name = r.Str();
    RoomOptions o;
    Read(r, o);
    if (!r.Done() || name.size() > 128) return Bad(p, Msg::CreateRoom, "malformed");
    if (!p.room.empty()) return Fail(p, FailedOp::CreateRoom, ErrorCode::AlreadyInRoom, "Already in a room.");
    if (mRooms.size() >= mSettings.maxRooms)
        return Fail(p, FailedOp::CreateRoom, ErrorCode::TooManyRooms, "Too many rooms.");
    if (name.empty()) {
        // Draws names until one is free, so a generated name cannot collide with an existing room.
        do name = fmt::format("{:016x}", mRandom.Next64());
        while (mRooms.count(name));
    } else if (mRooms.count(name)) {
        return Fail(p, FailedOp::CreateRoom, ErrorCode::NameTaken,
                    "A game with the specified id already exist.");
    }
    // In a write, null means remove. A new room has nothing to remove, so nulls are taken out
    // before the ownership and size checks see them.
    for (auto it = o.customProperties.begin(); it != o.customProperties.end();)
        it = it->second.IsNull() ? o.customProperties.erase(it) : std::next(it);
    // Must come before mRooms[name], which creates the entry; a refused request then leaves no
    // room behind.
    if (std::string why = CreationRefusal(p, o); !why.empty()) {
        Unauthorised(p, Msg::CreateRoom, why);
        return Fail(p, FailedOp::CreateRoom, ErrorCode::OperationInvalid, "Invalid room properties: " + why);
    }
    Room& room = mRooms[name];
    room.name = name;
    // Serials grow with each room made, and room lists and matchmaking sort by them to get age
    // order.
    room.serial = mNextSerial++;
    room.options = std::move(o);
    // Nobody is in the room yet, so the empty time starts now and not at 0, which would look long
    // past.
    room.emptySinceMs = Now();
    Log(LogLevel::Info, fmt::format("RealtimeServer: room '{}' created by connection {}", name, p.id));
    // The creator enters as a newcomer: the last argument is the old actor number to restore, and
    // 0 stands for none.
    EnterRoom(p, room, true, 0);
}

std::string RealtimeServer::CreationRefusal(const Peer& p, const RoomOptions& o) const {
    // The creator is the room's first master: it may set room state and its own member keys.
    for (const auto& [k, v] : o.customProperties)
        if (std::string why = RoomKeyRefusal(k, p.nickname, true); !why.empty()) return why;
    const PropertyLimits& limits = mSettings.properties;
    if (o.lobbyProperties.size() > limits.maxLobbyKeys) return "too many lobby-visible keys";
    // Checked against an empty table, so the merged result is just the new room's own properties.
    return WriteRefusal({}, o.customProperties, o.lobbyProperties, limits, limits.maxRoomBytes,
                        limits.maxRoomKeys);
}

void RealtimeServer::OnJoinRoom(Peer& p, WireReader& r) {
    std::string name = r.Str();
    bool rejoin = r.Bool();
    if (!r.Done()) return Bad(p, Msg::JoinRoom, "malformed");
    if (!p.room.empty()) return Fail(p, FailedOp::JoinRoom, ErrorCode::AlreadyInRoom, "Already in a room.");
    auto it = mRooms.find(name);
    if (it == mRooms.end()) return Fail(p, FailedOp::JoinRoom, ErrorCode::NoSuchRoom, "Game does not exist");
    Room& room = it->second;
    // A member that left as inactive comes back under its old actor number.
    int32_t back = 0;
    // Matching is by user id, and only an inactive member qualifies; one that is still active is
    // not taken over. back stays 0 for a newcomer.
    for (auto& [a, m] : room.members)
        if (m.inactive && !p.userId.empty() && m.userId == p.userId) back = a;
    (void)rejoin;
    // A returning member skips the open and full checks because its seat was never given up. With
    // maxPlayers 4, three active members and one inactive, a newcomer is told the room is full
    // while the inactive one gets back in. A maxPlayers of 0 means no limit.
    if (back == 0) {
        if (!room.options.isOpen) return Fail(p, FailedOp::JoinRoom, ErrorCode::RoomClosed, "Game closed");
        if (room.options.maxPlayers != 0 && room.members.size() >= room.options.maxPlayers)
            return Fail(p, FailedOp::JoinRoom, ErrorCode::RoomFull, "Game full");
    }
    EnterRoom(p, room, false, back);
}

void RealtimeServer::OnJoinRandomRoom(Peer& p, WireReader& r) {
    std::string filterText = r.Str();
    uint8_t expected = r.U8();
    uint8_t mode = r.U8();
    std::string lobby = r.Str();
    if (!r.Done() || mode > 1) return Bad(p, Msg::JoinRandomRoom, "malformed");
    if (!p.room.empty())
        return Fail(p, FailedOp::JoinRandomRoom, ErrorCode::AlreadyInRoom, "Already in a room.");
    std::string err;
    auto filter = LobbyFilter::Parse(filterText, &err);
    if (!filter) return Fail(p, FailedOp::JoinRandomRoom, ErrorCode::InvalidFilter, "Invalid filter: " + err);
    std::vector<Room*> candidates;
    // Cheap checks come first and the filter last, since InfoOf builds a property table for it. An
    // expected of 0 takes rooms of whatever size, while 4 takes only those with maxPlayers 4.
    // Rooms with nobody active are passed over even though they still exist.
    for (auto& [n, room] : mRooms) {
        const RoomOptions& o = room.options;
        if (o.lobbyName != lobby || !o.isVisible || !o.isOpen) continue;
        if (o.maxPlayers != 0 && room.members.size() >= o.maxPlayers) continue;
        if (expected != 0 && o.maxPlayers != expected) continue;
        if (room.ActiveCount() == 0) continue;
        if (!filter->Matches(InfoOf(room).properties)) continue;
        candidates.push_back(&room);
    }
    if (candidates.empty()) return Fail(p, FailedOp::JoinRandomRoom, ErrorCode::NoMatch, "No match found");
    // Oldest first, so the mode other than Random fills the room that has waited longest. Sorting
    // also makes a random pick independent of the map's order: with 5 candidates, a draw of 13
    // picks index 3.
    std::sort(candidates.begin(), candidates.end(), [](Room* a, Room* b) { return a->serial < b->serial; });
    Room* chosen = candidates.front();
    if (static_cast<MatchmakingMode>(mode) == MatchmakingMode::Random)
        chosen = candidates[mRandom.Next64() % candidates.size()];
    EnterRoom(p, *chosen, false, 0);
}

void RealtimeServer::OnOperation(Peer& p, WireReader& r) {
    // Noted before reading, because a refusal can only go out under the request's code if a code
    // byte was there.
    const bool hasCode = r.Remaining() > 0;
    uint8_t code = r.U8();
    ParamTable params = r.Params();
    if (!r.Done()) {
        Bad(p, Msg::Operation, "malformed");
        if (hasCode) Refuse(*this, mHandler, ContextOf(p, mTransport), code, RefusedOperation::Malformed);
        return;
    }
    // Checked after the parameters are read, so a malformed request with a reserved code is
    // reported as malformed.
    if (IsReservedOperationCode(code)) {
        Bad(p, Msg::Operation, "reserved operation code");
        return Refuse(*this, mHandler, ContextOf(p, mTransport), code, RefusedOperation::Reserved);
    }
    // Without a handler the reason given here has no effect: Refuse answers OperationInvalid
    // itself.
    if (!mHandler)
        return Refuse(*this, mHandler, ContextOf(p, mTransport), code, RefusedOperation::Malformed);
    mHandler->OnOperation(*this, ContextOf(p, mTransport), code, params);
}

}  // namespace tumbleroo::server::realtime
