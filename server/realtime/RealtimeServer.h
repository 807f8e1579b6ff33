#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Log.h"
#include "engine/net/Protocol.h"
#include "engine/net/Transport.h"
#include "server/realtime/GameServerHandler.h"
#include "server/realtime/PeerGate.h"
#include "server/realtime/PropertyRules.h"

namespace tumbleroo::server::realtime {

struct RealtimeSettings {
    ConnectionLimits limits;
    PropertyLimits properties;
    size_t maxRooms = 10000;
    size_t maxRoomsListed = 500;  // rows of one room list
    std::string appId;            // empty: any app id is accepted
    std::string gameVersion;      // empty: any version is accepted
    uint64_t seed = 0;            // cookies, room names, random matchmaking; 0: seeded from the system
    uint32_t timeOffsetMs = 0;    // added to the clock to make the server time stamp
};

struct RealtimeStats : GateStats {
    uint64_t rpcs = 0;
    uint64_t unauthorised = 0;  // well-formed requests the sender may not make (not its view ...)
    uint64_t sendFailures = 0;  // packets the transport refused (logged)
};

// Master, lobbies and rooms of the realtime service in one object, driven by Service() from the
// owner's loop (the test harness steps it each frame; tumbleroo-server runs it in its loop).
class RealtimeServer {
public:
    RealtimeServer(engine::net::ServerTransport& transport, RealtimeSettings settings,
                   std::function<uint64_t()> clockMs, engine::net::LogSink log = {});
    ~RealtimeServer();
    RealtimeServer(const RealtimeServer&) = delete;
    RealtimeServer& operator=(const RealtimeServer&) = delete;

    void SetGameServerHandler(GameServerHandler* h) { mHandler = h; }
    // Reads every waiting packet, handles it, checks liveness and time-to-live, sends room lists.
    void Service();

    // To one connection only: a response of a custom operation or a push. False when it is gone.
    bool SendOperationResponse(engine::net::ConnectionId c, const engine::net::OperationResponse& r);
    void Kick(engine::net::ConnectionId c, engine::net::DisconnectCause cause);

    uint32_t ServerTime() const;
    const RealtimeStats& Stats() const { return mStats; }
    size_t ConnectionCount() const { return mPeers.size(); }
    size_t RoomCount() const { return mRooms.size(); }
    bool HasRoom(const std::string& name) const { return mRooms.count(name) > 0; }
    std::vector<std::string> RoomNames() const;
    // Cached instantiations and buffered calls of a room (for tests).
    size_t CachedEntries(const std::string& room) const;

    // Internal records, public so the two implementation files share them.
    struct Member {
        int32_t actor = 0;
        engine::net::ConnectionId connection = 0;  // 0 while inactive
        std::string nickname, userId;
        engine::net::PropertyTable properties;
        bool inactive = false;
        uint64_t inactiveSinceMs = 0;
    };
    struct CacheEntry {
        engine::net::Msg type{};  // InstantiateRelay or RpcRelay
        int32_t viewId = 0;
        std::vector<uint8_t> payload;  // the message without its header
    };
    struct View {
        int32_t owner = 0;
        int32_t creator = 0;
    };
    struct Room {
        std::string name;
        uint64_t serial = 0;  // creation order: fill-room takes the lowest
        engine::net::RoomOptions options;
        std::map<int32_t, Member> members;
        int32_t nextActor = 1;
        int32_t master = 0;
        std::deque<CacheEntry> cache;
        std::map<int32_t, View> views;
        std::set<int32_t> destroyedSceneViews;
        uint64_t emptySinceMs = 0;
        size_t ActiveCount() const;
    };
    struct Peer {
        engine::net::ConnectionId id = 0;
        PeerGuard guard;
        std::string appId, gameVersion, userId, nickname;
        std::optional<std::string> lobby;
        std::string room;  // empty when in no room
        int32_t actor = 0;
        // Set when the connection is to be cut at the end of this Service (slow consumer ...):
        // cutting it at once would pull it from under the loops that are sending.
        std::optional<engine::net::DisconnectCause> kick;
    };

private:
    using ConnectionId = engine::net::ConnectionId;
    using Msg = engine::net::Msg;
    using WireReader = engine::net::WireReader;
    using WireWriter = engine::net::WireWriter;

    void Log(engine::net::LogLevel level, const std::string& text) const;
    uint64_t Now() const { return mClock(); }
    void OnPacket(Peer& p, engine::net::Channel ch, const std::vector<uint8_t>& data);
    void Bad(Peer& p, Msg m, const char* why);
    void Unauthorised(Peer& p, Msg m, std::string_view why);
    // Unauthorised, and the sender is told with an OperationFailed.
    void RefuseRequest(Peer& p, Msg m, const std::string& why);
    std::string CreationRefusal(const Peer& p, const engine::net::RoomOptions& o) const;
    // Each send builds the packet once into mPacket; a relay to many patches only the cookie.
    // False when nothing went out (the connection is being cut, or the transport refused: logged).
    bool Send(Peer& p, Msg m, const WireWriter& payload,
              engine::net::Channel ch = engine::net::Channel::Reliable);
    bool SendRaw(Peer& p, Msg m, std::span<const uint8_t> payload,
                 engine::net::Channel ch = engine::net::Channel::Reliable);
    void BuildPacket(Msg m, std::span<const uint8_t> payload);
    bool SendBuilt(Peer& p, engine::net::Channel ch);
    void Fail(Peer& p, engine::net::FailedOp op, int16_t code, const std::string& message);
    void Oversized(Peer& p, std::span<const uint8_t> data);
    void Drop(ConnectionId c);  // forget a connection that ended
    void CheckTimers();
    void ApplyKicks();

    // One handler per client-to-server message (RealtimeServer.cpp: connection, lobby, matchmaking;
    // RoomRelay.cpp: everything inside a room).
    void OnHello(Peer& p, WireReader& r);
    void OnPing(Peer& p, WireReader& r);
    void OnJoinLobby(Peer& p, WireReader& r);
    void OnLeaveLobby(Peer& p, WireReader& r);
    void OnCreateRoom(Peer& p, WireReader& r);
    void OnJoinRoom(Peer& p, WireReader& r);
    void OnJoinRandomRoom(Peer& p, WireReader& r);
    void OnOperation(Peer& p, WireReader& r);
    void OnLeaveRoom(Peer& p, WireReader& r);
    void OnSetNickname(Peer& p, WireReader& r);
    void OnSetRoomProperties(Peer& p, WireReader& r);
    void OnSetPlayerProperties(Peer& p, WireReader& r);
    void OnSetRoomFlags(Peer& p, WireReader& r);
    void OnRaiseEvent(Peer& p, WireReader& r);
    void OnRpc(Peer& p, WireReader& r);
    void OnInstantiate(Peer& p, WireReader& r);
    void OnDestroy(Peer& p, WireReader& r);
    void OnStateUpdate(Peer& p, WireReader& r);

    // Rooms.
    Room* RoomOf(Peer& p);
    void EnterRoom(Peer& p, Room& room, bool created, int32_t rejoinActor);
    void RemoveMember(Room& room, int32_t actor, bool becomeInactive);
    void RemoveRoom(const std::string& name);
    void UpdateMaster(Room& room);
    void DestroyView(Room& room, int32_t viewId, int32_t exceptActor);
    void ToRoom(Room& room, Msg m, std::span<const uint8_t> payload, int32_t exceptActor = -1,
                engine::net::Channel ch = engine::net::Channel::Reliable);
    bool IsController(const Room& room, int32_t actor, int32_t viewId) const;
    void LeaveLobbyQuietly(Peer& p);
    void MarkLobbyDirty(const std::string& lobby);
    void SendRoomList(Peer& p);
    engine::net::RoomInfo InfoOf(const Room& r) const;

    engine::net::ServerTransport& mTransport;
    RealtimeSettings mSettings;
    std::function<uint64_t()> mClock;
    engine::net::LogSink mLog;
    GameServerHandler* mHandler = nullptr;
    CookieSource mRandom;
    RealtimeStats mStats;
    std::map<ConnectionId, Peer> mPeers;
    std::map<std::string, Room> mRooms;
    uint64_t mNextSerial = 1;
    std::set<std::string> mDirtyLobbies;
    std::vector<uint8_t> mPacket;
};

}  // namespace tumbleroo::server::realtime
