/*
 * Turns the protocol's messages and records into bytes and back, and names its enum values for
 * logs. A packet starts with BeginPacket and is opened with ReadHeader; the Write and Read
 * overloads then handle the payload. Fields carry no names or tags of their own, so each Read must
 * take them in exactly the order and encoding its Write used. Bad input is marked on the
 * WireReader instead of being returned, so a caller must check the reader before using what was
 * read.
 */
#include "engine/net/Protocol.h"

#include <fmt/format.h>

namespace engine::net {

// ReadHeader uses the null result to recognise unknown types, so a new Msg value without a case
// here is refused on arrival.
const char* MsgName(Msg m) {
    switch (m) {
        case Msg::Hello:
            return "Hello";
        case Msg::Ping:
            return "Ping";
        case Msg::JoinLobby:
            return "JoinLobby";
        case Msg::LeaveLobby:
            return "LeaveLobby";
        case Msg::CreateRoom:
            return "CreateRoom";
        case Msg::JoinRoom:
            return "JoinRoom";
        case Msg::JoinRandomRoom:
            return "JoinRandomRoom";
        case Msg::LeaveRoom:
            return "LeaveRoom";
        case Msg::SetNickname:
            return "SetNickname";
        case Msg::SetRoomProperties:
            return "SetRoomProperties";
        case Msg::SetPlayerProperties:
            return "SetPlayerProperties";
        case Msg::SetRoomFlags:
            return "SetRoomFlags";
        case Msg::RaiseEvent:
            return "RaiseEvent";
        case Msg::Rpc:
            return "Rpc";
        case Msg::Instantiate:
            return "Instantiate";
        case Msg::Destroy:
            return "Destroy";
        case Msg::StateUpdate:
            return "StateUpdate";
        case Msg::Operation:
            return "Operation";
        case Msg::Goodbye:
            return "Goodbye";
        case Msg::Welcome:
            return "Welcome";
        case Msg::Pong:
            return "Pong";
        case Msg::LobbyJoined:
            return "LobbyJoined";
        case Msg::LobbyLeft:
            return "LobbyLeft";
        case Msg::RoomList:
            return "RoomList";
        case Msg::RoomJoined:
            return "RoomJoined";
        case Msg::OperationFailed:
            return "OperationFailed";
        case Msg::PlayerJoined:
            return "PlayerJoined";
        case Msg::PlayerLeft:
            return "PlayerLeft";
        case Msg::MasterChanged:
            return "MasterChanged";
        case Msg::RoomPropertiesChanged:
            return "RoomPropertiesChanged";
        case Msg::PlayerPropertiesChanged:
            return "PlayerPropertiesChanged";
        case Msg::NicknameChanged:
            return "NicknameChanged";
        case Msg::RoomFlagsChanged:
            return "RoomFlagsChanged";
        case Msg::RoomLeft:
            return "RoomLeft";
        case Msg::EventRelay:
            return "EventRelay";
        case Msg::RpcRelay:
            return "RpcRelay";
        case Msg::InstantiateRelay:
            return "InstantiateRelay";
        case Msg::DestroyRelay:
            return "DestroyRelay";
        case Msg::StateRelay:
            return "StateRelay";
        case Msg::OperationResponse:
            return "OperationResponse";
        case Msg::Kick:
            return "Kick";
    }
    return nullptr;
}

bool IsClientToServer(Msg m) {
    // The numbering itself carries the direction: Goodbye (19) gives true and Welcome (64) gives
    // false. An unassigned value such as 40 also gives true, so this is no test of validity.
    return static_cast<uint8_t>(m) < 64;
}

const char* RpcTargetName(RpcTarget t) {
    switch (t) {
        case RpcTarget::All:
            return "All";
        case RpcTarget::Others:
            return "Others";
        case RpcTarget::MasterClient:
            return "MasterClient";
        case RpcTarget::AllBuffered:
            return "AllBuffered";
        case RpcTarget::OthersBuffered:
            return "OthersBuffered";
        case RpcTarget::AllViaServer:
            return "AllViaServer";
        case RpcTarget::AllBufferedViaServer:
            return "AllBufferedViaServer";
    }
    return "?";
}

const char* DisconnectCauseName(DisconnectCause c) {
    switch (c) {
        case DisconnectCause::None:
            return "None";
        case DisconnectCause::DisconnectByClient:
            return "DisconnectByClient";
        case DisconnectCause::DisconnectByServer:
            return "DisconnectByServer";
        case DisconnectCause::ClientTimeout:
            return "ClientTimeout";
        case DisconnectCause::ServerTimeout:
            return "ServerTimeout";
        case DisconnectCause::ExceptionOnConnect:
            return "ExceptionOnConnect";
        case DisconnectCause::MessageFlood:
            return "MessageFlood";
        case DisconnectCause::SlowConsumer:
            return "SlowConsumer";
        case DisconnectCause::InvalidProtocol:
            return "InvalidProtocol";
        case DisconnectCause::ServerFull:
            return "ServerFull";
    }
    return "?";
}

std::string OperationResponse::ToString() const {
    // The debug message is left out; code 7 with return code -2 gives "OperationResponse 7:
    // ReturnCode: -2."
    return fmt::format("OperationResponse {}: ReturnCode: {}.", code, returnCode);
}

bool IsReservedOperationCode(uint8_t c) {
    // The set has gaps: 225 to 231 are reserved, for example, while 218, 221 and 224 are not.
    return c == 217 || c == 219 || c == 220 || c == 222 || (c >= 225 && c <= 231) || (c >= 251 && c <= 254);
}

WireWriter BeginPacket(Msg type, uint32_t cookie) {
    WireWriter w;
    // One byte of type and four of cookie make up kHeaderSize; ReadHeader takes them in the same
    // order.
    w.U8(static_cast<uint8_t>(type));
    w.U32(cookie);
    return w;
}

bool ReadHeader(WireReader& r, PacketHeader& out) {
    uint8_t t = r.U8();
    out.cookie = r.U32();
    // Both fields are read before the single check, so a packet cut off inside the cookie fails
    // here too. On failure out.type keeps its old value but out.cookie has been overwritten. On
    // success the reader stands at the first payload byte.
    if (!r.Ok() || MsgName(static_cast<Msg>(t)) == nullptr) return false;
    out.type = static_cast<Msg>(t);
    return true;
}

void WriteStrings(WireWriter& w, const std::vector<std::string>& v) {
    w.VarU(v.size());
    for (const auto& s : v) w.Str(s);
}

std::vector<std::string> ReadStrings(WireReader& r) {
    // The count comes from the packet, so it is bounded before it drives the loop. The loop also
    // stops at the first failed read, and the list may then be incomplete.
    size_t n = r.Count(WireReader::kMaxEntries);
    std::vector<std::string> v;
    for (size_t i = 0; i < n && r.Ok(); ++i) v.push_back(r.Str());
    return v;
}

void Write(WireWriter& w, const RoomOptions& o) {
    w.U8(o.maxPlayers);
    w.Bool(o.isVisible);
    w.Bool(o.isOpen);
    w.Props(o.customProperties);
    WriteStrings(w, o.lobbyProperties);
    // The lifetimes are signed because -1 means forever; VarI here pairs with I32 in Read.
    w.VarI(o.playerTtlMs);
    w.VarI(o.emptyRoomTtlMs);
    w.Str(o.lobbyName);
    w.U8(static_cast<uint8_t>(o.lobbyType));
}

void Read(WireReader& r, RoomOptions& o) {
    o.maxPlayers = r.U8();
    o.isVisible = r.Bool();
    o.isOpen = r.Bool();
    o.customProperties = r.Props();
    o.lobbyProperties = ReadStrings(r);
    o.playerTtlMs = r.I32();
    o.emptyRoomTtlMs = r.I32();
    o.lobbyName = r.Str();
    uint8_t t = r.U8();
    // LobbyType has no value 1, so 1 and anything above 2 fail the reader. The cast below still
    // runs, which is why the options count only if the reader is still good afterwards.
    if (t != 0 && t != 2) r.Fail();
    o.lobbyType = static_cast<LobbyType>(t);
}

void Write(WireWriter& w, const RoomInfo& o) {
    w.Str(o.name);
    w.U8(o.playerCount);
    w.U8(o.maxPlayers);
    w.Bool(o.isOpen);
    // Visibility is not part of this record, unlike in RoomSnapshot, so adding it would mean
    // changing both directions.
    w.Props(o.properties);
}

void Read(WireReader& r, RoomInfo& o) {
    o.name = r.Str();
    o.playerCount = r.U8();
    o.maxPlayers = r.U8();
    o.isOpen = r.Bool();
    o.properties = r.Props();
}

// This layout serves both the member list inside a RoomSnapshot and the PlayerJoined message, so a
// change affects both.
void Write(WireWriter& w, const MemberInfo& o) {
    w.VarI(o.actor);
    w.Str(o.nickname);
    w.Str(o.userId);
    w.Props(o.properties);
    w.Bool(o.inactive);
}

void Read(WireReader& r, MemberInfo& o) {
    o.actor = r.I32();
    o.nickname = r.Str();
    o.userId = r.Str();
    o.properties = r.Props();
    o.inactive = r.Bool();
}

void Write(WireWriter& w, const RoomSnapshot& o) {
    w.Str(o.name);
    w.U8(o.maxPlayers);
    w.Bool(o.isOpen);
    w.Bool(o.isVisible);
    w.Props(o.properties);
    WriteStrings(w, o.lobbyProperties);
    w.VarI(o.localActor);
    w.VarI(o.masterActor);
    w.VarU(o.members.size());
    for (const auto& m : o.members) Write(w, m);
    // Wrapping the array in a Value sends its type along, which Read checks before taking the ids.
    w.Val(Value(o.destroyedSceneViews));
}

void Read(WireReader& r, RoomSnapshot& o) {
    o.name = r.Str();
    o.maxPlayers = r.U8();
    o.isOpen = r.Bool();
    o.isVisible = r.Bool();
    o.properties = r.Props();
    o.lobbyProperties = ReadStrings(r);
    o.localActor = r.I32();
    o.masterActor = r.I32();
    // The limit is applied before resize, so a corrupt count cannot ask for a huge allocation.
    size_t n = r.Count(256);
    o.members.resize(n);
    // After a failed read the remaining members stay as resize left them; the failed reader tells
    // the caller to discard the snapshot.
    for (size_t i = 0; i < n && r.Ok(); ++i) Read(r, o.members[i]);
    Value v = r.Val();
    // A Value of another type fails the whole snapshot, while an empty IntArray is accepted.
    if (const IntArray* a = v.Get<IntArray>())
        o.destroyedSceneViews = *a;
    else
        r.Fail();
}

void Write(WireWriter& w, const InstantiateData& o) {
    w.VarI(o.viewId);
    w.VarI(o.owner);
    w.VarI(o.creator);
    w.Str(o.templateName);
    // Position takes three floats and rotation four, with w last; swapping any two would still
    // parse but give a wrong pose.
    w.F32(o.position.x);
    w.F32(o.position.y);
    w.F32(o.position.z);
    w.F32(o.rotation.x);
    w.F32(o.rotation.y);
    w.F32(o.rotation.z);
    w.F32(o.rotation.w);
    w.Values(o.data);
    // The stamp is the wrapping 32-bit millisecond time, so it is compared with StampAfter, not
    // with a plain less-than.
    w.U32(o.serverTime);
}

void Read(WireReader& r, InstantiateData& o) {
    o.viewId = r.I32();
    o.owner = r.I32();
    o.creator = r.I32();
    o.templateName = r.Str();
    o.position.x = r.F32();
    o.position.y = r.F32();
    o.position.z = r.F32();
    o.rotation.x = r.F32();
    o.rotation.y = r.F32();
    o.rotation.z = r.F32();
    o.rotation.w = r.F32();
    o.data = r.Values();
    o.serverTime = r.U32();
}

void Write(WireWriter& w, const OperationResponse& o) {
    w.U8(o.code);
    w.VarI(o.returnCode);
    w.Str(o.debugMessage);
    w.Params(o.parameters);
}

void Read(WireReader& r, OperationResponse& o) {
    o.code = r.U8();
    int64_t rc = r.VarI();
    // The range is tested on the wide value, because narrowing first would hide the error: 40000
    // would become -25536 and look like a valid code.
    if (rc < INT16_MIN || rc > INT16_MAX) r.Fail();
    o.returnCode = static_cast<int16_t>(rc);
    o.debugMessage = r.Str();
    o.parameters = r.Params();
}

}  // namespace engine::net
