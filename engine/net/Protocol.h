#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/net/Value.h"
#include "engine/net/Wire.h"

namespace engine::net {

// The realtime protocol between RealtimeClient (engine/net) and RealtimeServer (server/realtime).
// One packet carries one message: [u8 Msg][u32 cookie][payload]. The cookie is the random number
// the server handed out in Welcome; the server drops any packet of a connection whose cookie does
// not match (0 only in Hello). Each side has one flat switch over this enum.
enum class Msg : uint8_t {
    // client to server: first packet; app id, game version, user id, nickname.
    Hello = 1,
    // client to server: liveness and round trip; client time ms.
    Ping = 2,
    // client to server: lobby name, lobby type.
    JoinLobby = 3,
    // client to server: leave the lobby.
    LeaveLobby = 4,
    // client to server: room name ("" lets the server choose), RoomOptions.
    CreateRoom = 5,
    // client to server: room name, rejoin flag.
    JoinRoom = 6,
    // client to server: filter, expected max players, matchmaking mode.
    JoinRandomRoom = 7,
    // client to server: become-inactive flag.
    LeaveRoom = 8,
    // client to server: nickname.
    SetNickname = 9,
    // client to server: room custom properties to merge (null value removes a key).
    SetRoomProperties = 10,
    // client to server: actor number, member custom properties to merge.
    SetPlayerProperties = 11,
    // client to server: open flag, visible flag.
    SetRoomFlags = 12,
    // client to server: event code, receivers, values.
    RaiseEvent = 13,
    // client to server: view id, method name, RpcTarget, arguments.
    Rpc = 14,
    // client to server: InstantiateData.
    Instantiate = 15,
    // client to server: view id to destroy everywhere.
    Destroy = 16,
    // client to server (unreliable channel): view id, serialised state record.
    StateUpdate = 17,
    // client to server: custom operation code, byte-keyed parameters (handed to the game server).
    Operation = 18,
    // client to server: orderly goodbye.
    Goodbye = 19,

    // server to client: connection accepted; the cookie is in the header; server time.
    Welcome = 64,
    // server to client: echoed client time, server time.
    Pong = 65,
    // server to client: lobby name.
    LobbyJoined = 66,
    // server to client: lobby left.
    LobbyLeft = 67,
    // server to client: the full room list of the lobby.
    RoomList = 68,
    // server to client: created flag, RoomSnapshot; the cached objects and buffered calls follow.
    RoomJoined = 69,
    // server to client: FailedOp, error code, message.
    OperationFailed = 70,
    // server to client: MemberInfo of a member that entered (or came back).
    PlayerJoined = 71,
    // server to client: actor number, became-inactive flag.
    PlayerLeft = 72,
    // server to client: new master actor number.
    MasterChanged = 73,
    // server to client: sender actor, changed room properties (in write order, writer included).
    RoomPropertiesChanged = 74,
    // server to client: sender actor, target actor, changed member properties.
    PlayerPropertiesChanged = 75,
    // server to client: actor number, nickname.
    NicknameChanged = 76,
    // server to client: open flag, visible flag.
    RoomFlagsChanged = 77,
    // server to client: the local member left the room.
    RoomLeft = 78,
    // server to client: sender actor, event code, values.
    EventRelay = 79,
    // server to client: sender actor, view id, method, RpcTarget, arguments, server time.
    RpcRelay = 80,
    // server to client: InstantiateData (creator filled in by the server).
    InstantiateRelay = 81,
    // server to client: view id destroyed.
    DestroyRelay = 82,
    // server to client (unreliable channel): sender actor, view id, state record.
    StateRelay = 83,
    // server to client: custom operation response or push: code, return code, debug message, params.
    OperationResponse = 84,
    // server to client: the server ends the connection; DisconnectCause.
    Kick = 85,
};

const char* MsgName(Msg m);
bool IsClientToServer(Msg m);

// Transport channel: operations, properties, calls and events are reliable and ordered on
// channel 0; state streams go unreliable and sequenced on channel 1.
enum class Channel : uint8_t { Reliable = 0, Unreliable = 1 };

// Remote-call targets. All runs on the sender inside the call, MasterClient on a sender that is
// master runs at once, the ViaServer variants run on the sender when the server echoes them.
enum class RpcTarget : uint8_t {
    All = 0,
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4,
    AllViaServer = 5,
    AllBufferedViaServer = 6,
};
inline bool IsBuffered(RpcTarget t) {
    return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered ||
           t == RpcTarget::AllBufferedViaServer;
}
inline bool IsViaServer(RpcTarget t) {
    return t == RpcTarget::AllViaServer || t == RpcTarget::AllBufferedViaServer;
}
const char* RpcTargetName(RpcTarget t);

enum class EventReceivers : uint8_t { Others = 0, All = 1, MasterClient = 2 };
enum class LobbyType : uint8_t { Default = 0, SqlLobby = 2 };
enum class MatchmakingMode : uint8_t { FillRoom = 0, Random = 1 };
// Which request an OperationFailed answers.
enum class FailedOp : uint8_t { CreateRoom = 1, JoinRoom = 2, JoinRandomRoom = 3, JoinLobby = 4, Other = 5 };

enum class DisconnectCause : uint8_t {
    None = 0,
    DisconnectByClient = 1,
    DisconnectByServer = 2,
    ClientTimeout = 3,       // the server stopped answering
    ServerTimeout = 4,       // the server saw no packet from us
    ExceptionOnConnect = 5,  // the transport could not connect
    MessageFlood = 6,        // over the per-connection rate cap
    SlowConsumer = 7,        // outgoing queue over its bound
    InvalidProtocol = 8,     // wrong app id / version or a broken handshake
    ServerFull = 9,
};
const char* DisconnectCauseName(DisconnectCause c);

// Error codes of failed operations (the values of the widely used room services).
namespace ErrorCode {
constexpr int16_t Ok = 0;
constexpr int16_t InternalError = -1;
constexpr int16_t OperationInvalid = -2;  // also a malformed lobby filter
constexpr int16_t InvalidFilter = 32737;
constexpr int16_t NoMatch = 32760;  // random join found nothing
constexpr int16_t NoSuchRoom = 32758;
constexpr int16_t RoomClosed = 32764;
constexpr int16_t RoomFull = 32765;
constexpr int16_t NameTaken = 32766;
constexpr int16_t AlreadyInRoom = 32736;
constexpr int16_t TooManyRooms = 32735;
}  // namespace ErrorCode

constexpr int32_t kViewIdsPerActor = 1000;  // actor n allocates views n*1000+1 .. n*1000+999

struct RoomOptions {
    uint8_t maxPlayers = 0;  // 0: no limit
    bool isVisible = true;
    bool isOpen = true;
    PropertyTable customProperties;
    std::vector<std::string> lobbyProperties;  // keys shown in the lobby and matched by filters
    int32_t playerTtlMs = 0;                   // -1: forever; 0: a leaving member is gone at once
    int32_t emptyRoomTtlMs = 0;                // 0: a room without members is removed at once
    std::string lobbyName;
    LobbyType lobbyType = LobbyType::SqlLobby;
};

struct RoomInfo {
    std::string name;
    uint8_t playerCount = 0;
    uint8_t maxPlayers = 0;
    bool isOpen = true;
    PropertyTable properties;  // lobby-visible ones only
    bool operator==(const RoomInfo&) const = default;
};

struct MemberInfo {
    int32_t actor = 0;
    std::string nickname;
    std::string userId;
    PropertyTable properties;
    bool inactive = false;
};

struct RoomSnapshot {
    std::string name;
    uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable properties;
    std::vector<std::string> lobbyProperties;
    int32_t localActor = 0;
    int32_t masterActor = 0;
    std::vector<MemberInfo> members;
    IntArray destroyedSceneViews;  // scene views already destroyed: removed on join
};

struct InstantiateData {
    int32_t viewId = 0;
    int32_t owner = 0;    // 0: room object, controlled by the master client
    int32_t creator = 0;  // filled in by the server
    std::string templateName;
    engine::Vector3 position;
    engine::Quaternion rotation;
    std::vector<Value> data;
    uint32_t serverTime = 0;
};

struct OperationResponse {
    uint8_t code = 0;
    int16_t returnCode = 0;
    std::string debugMessage;
    ParamTable parameters;
    std::string ToString() const;
};

// Header of every packet.
struct PacketHeader {
    Msg type{};
    uint32_t cookie = 0;
};
constexpr size_t kHeaderSize = 5;

// Starts a packet with its header; the caller appends the payload.
WireWriter BeginPacket(Msg type, uint32_t cookie);
// Reads the header; false for a packet too short or with an unknown message type.
bool ReadHeader(WireReader& r, PacketHeader& out);

void Write(WireWriter& w, const RoomOptions& o);
void Read(WireReader& r, RoomOptions& o);
void Write(WireWriter& w, const RoomInfo& o);
void Read(WireReader& r, RoomInfo& o);
void Write(WireWriter& w, const MemberInfo& o);
void Read(WireReader& r, MemberInfo& o);
void Write(WireWriter& w, const RoomSnapshot& o);
void Read(WireReader& r, RoomSnapshot& o);
void Write(WireWriter& w, const InstantiateData& o);
void Read(WireReader& r, InstantiateData& o);
void Write(WireWriter& w, const OperationResponse& o);
void Read(WireReader& r, OperationResponse& o);
void WriteStrings(WireWriter& w, const std::vector<std::string>& v);
std::vector<std::string> ReadStrings(WireReader& r);

// The client library's own operation codes: a custom operation may not use them and a response
// carrying one is handled inside the client, never passed to the application.
bool IsReservedOperationCode(uint8_t code);

// Wrapping 32-bit millisecond stamps compared safely: true when a is later than b.
inline bool StampAfter(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b) > 0;
}

}  // namespace engine::net
