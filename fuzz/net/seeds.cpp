// Seed corpora of the two network fuzzers, built from well-formed messages of each direction.
#include <string>
#include <utility>
#include <vector>

#include "engine/net/ChatProtocol.h"
#include "engine/net/Protocol.h"
#include "fuzz/net/FuzzInput.h"

using namespace engine::net;
using Seeds = std::vector<std::pair<std::string, std::string>>;

namespace {
std::vector<uint8_t> Payload(const WireWriter& w) {
    return w.Data();
}
// Realtime types go in unchanged and must stay below 0x80, or Split would take the chunk for chat.
uint8_t T(Msg m) {
    return static_cast<uint8_t>(m);
}
// Sets the top bit that marks a chunk as chat. Split clears it again with 0x7f, so type 3 travels
// as 0x83 and comes back as 3.
uint8_t C(ChatMsg m) {
    return static_cast<uint8_t>(0x80 | static_cast<uint8_t>(m));
}
}  // namespace

// Payloads are written without type or cookie, because the driver puts that header in front of
// each chunk. Every message becomes a seed of its own and is also appended to one long input.
Seeds NetServerFuzzSeeds() {
    Seeds seeds;
    std::string all;
    // AddChunk drops a payload above 254 bytes, which would leave an empty seed here, so messages
    // must stay small. The long input must also stay within the 64 chunks that Split reads.
    auto add = [&](const std::string& name, uint8_t type, const WireWriter& w) {
        std::string one;
        netfuzz::AddChunk(one, type, Payload(w));
        seeds.emplace_back(name, one);
        netfuzz::AddChunk(all, type, Payload(w));
    };
    WireWriter w;
    // Four payload bytes and the type make a length byte of 5, so the whole seed is 6 bytes.
    w.U32(1234);
    add("ping", T(Msg::Ping), w);
    // The writer is reused, so it must be emptied before each message or the payload would begin
    // with the previous one.
    w = {};
    w.Props({{"C0", Value(int32_t{1})}, {"s", Value("x")}, {"v", Value(engine::Vector3{1, 2, 3})}});
    add("room_props", T(Msg::SetRoomProperties), w);
    w = {};
    w.VarI(2);
    w.Props({{"Team", Value(uint8_t{1})}});
    add("player_props", T(Msg::SetPlayerProperties), w);
    w = {};
    w.VarI(1001);
    w.Str("RPCHurt");
    w.U8(static_cast<uint8_t>(RpcTarget::AllBufferedViaServer));
    w.Values({Value(int32_t{1}), Value(IntArray{1, 2})});
    add("rpc", T(Msg::Rpc), w);
    w = {};
    InstantiateData d;
    // The state and destroy messages below use this same view id, so they have to follow it in the
    // combined input.
    d.viewId = 2001;
    d.owner = 2;
    d.templateName = "Hero";
    Write(w, d);
    add("instantiate", T(Msg::Instantiate), w);
    w = {};
    w.VarI(2001);
    w.Blob(Bytes{1, 2, 3});
    add("state", T(Msg::StateUpdate), w);
    w = {};
    w.VarI(2001);
    add("destroy", T(Msg::Destroy), w);
    w = {};
    // View 1001 is the one the server driver's member sends its buffered call to, so this asks to
    // destroy a view other than the 2001 created above.
    w.VarI(1001);
    add("destroy_other", T(Msg::Destroy), w);
    w = {};
    w.U8(9);
    w.U8(1);
    w.Values({Value(true)});
    add("event", T(Msg::RaiseEvent), w);
    w = {};
    w.U8(5);
    w.Params({{0, Value("")}, {1, Value(Bytes{8, 1})}});
    add("operation", T(Msg::Operation), w);
    w = {};
    // The doubled quote stands for one, so the text compared is x'y. The parentheses keep the OR
    // together under the AND.
    w.Str("C0 = 1 AND (C2 <> 'x''y' OR NOT C3 >= -5)");
    w.U8(4);
    w.U8(0);
    w.Str("");
    add("join_random", T(Msg::JoinRandomRoom), w);
    w = {};
    w.Str("q");
    RoomOptions o;
    o.maxPlayers = 3;
    o.lobbyProperties = {"C0"};
    o.customProperties = {{"C0", Value(int32_t{2})}};
    Write(w, o);
    add("create", T(Msg::CreateRoom), w);
    w = {};
    w.Bool(true);
    // In the combined input the realtime messages after this one come from a connection that has
    // already asked to leave its room.
    add("leave", T(Msg::LeaveRoom), w);
    w = {};
    w.Str("LobbyIO");
    w.U8(2);
    add("lobby", T(Msg::JoinLobby), w);
    w = {};
    w.Bool(false);
    w.Bool(true);
    add("flags", T(Msg::SetRoomFlags), w);
    w = {};
    w.Str("nick");
    add("nick", T(Msg::SetNickname), w);
    w = {};
    WriteStrings(w, {"Public", "Other"});
    w.VarI(-1);
    add("chat_subscribe", C(ChatMsg::Subscribe), w);
    w = {};
    w.Str("Public");
    w.Blob(Bytes{10, 3, 'a', 'b', 'c'});
    add("chat_publish", C(ChatMsg::Publish), w);
    w = {};
    w.VarI(2);
    w.Bool(true);
    w.Str("here");
    add("chat_status", C(ChatMsg::SetStatus), w);
    w = {};
    // "fuzz" is also a name in the driver's chat hello, so this list and the private message below
    // point back at the sender.
    WriteStrings(w, {"fuzz", "x"});
    add("chat_friends", C(ChatMsg::AddFriends), w);
    w = {};
    w.Str("fuzz");
    w.Blob(Bytes{1});
    add("chat_private", C(ChatMsg::SendPrivate), w);
    // Added last, since it is complete only after every add call has run.
    seeds.emplace_back("all_in_order", all);
    std::string rawBad = "\x03\x00\x01\x02";
    seeds.emplace_back("raw_short", rawBad);
    return seeds;
}

// Actor 2 and the room "r" match the room the client driver sets up, so these messages refer to
// things the client knows.
Seeds NetClientFuzzSeeds() {
    Seeds seeds;
    std::string all;
    auto add = [&](const std::string& name, uint8_t type, const WireWriter& w) {
        std::string one;
        netfuzz::AddChunk(one, type, Payload(w));
        seeds.emplace_back(name, one);
        netfuzz::AddChunk(all, type, Payload(w));
    };
    WireWriter w;
    // The driver's room already holds actors 1 and 2, so 3 is a newcomer.
    MemberInfo m{3, "late", "w", {{"Team", Value(uint8_t{2})}}, false};
    Write(w, m);
    add("player_joined", T(Msg::PlayerJoined), w);
    w = {};
    w.VarI(1);
    w.VarI(2);
    w.Props({{"k", Value(int64_t{5})}});
    add("player_props", T(Msg::PlayerPropertiesChanged), w);
    w = {};
    w.VarI(2);
    // The second property carries an empty Value, so a name without a value is decoded beside an
    // ordinary one.
    w.Props({{"C2", Value(int32_t{1})}, {"gone", Value()}});
    add("room_props", T(Msg::RoomPropertiesChanged), w);
    w = {};
    InstantiateData d;
    // An even id, for which the driver's view host answers true when the call below reaches it.
    d.viewId = 2002;
    d.owner = 2;
    d.creator = 2;
    d.templateName = "Hero";
    d.data = {Value(int32_t{4})};
    Write(w, d);
    add("instantiate", T(Msg::InstantiateRelay), w);
    w = {};
    // A 2 comes before the view id here and in the state relay, while the payloads sent to the
    // server begin with the view id.
    w.VarI(2);
    w.VarI(2002);
    w.Str("RPCLevel");
    w.U8(1);
    w.Values({Value(int32_t{3})});
    w.U32(777);
    add("rpc", T(Msg::RpcRelay), w);
    w = {};
    w.VarI(2);
    w.VarI(2002);
    w.Blob(Bytes{1, 3, 4});
    add("state", T(Msg::StateRelay), w);
    w = {};
    w.VarI(2002);
    add("destroy", T(Msg::DestroyRelay), w);
    w = {};
    w.VarI(2);
    // Has to come before player_left: actor 2 becomes master while still a member, and then the
    // master leaves.
    add("master", T(Msg::MasterChanged), w);
    w = {};
    w.VarI(2);
    w.Bool(false);
    add("player_left", T(Msg::PlayerLeft), w);
    w = {};
    OperationResponse r;
    r.code = 2;
    r.returnCode = 1;
    r.debugMessage = "err";
    r.parameters = {{1, Value(Bytes{8, 1})}};
    Write(w, r);
    add("op_response", T(Msg::OperationResponse), w);
    w = {};
    w.U8(2);
    w.VarI(32758);
    w.Str("Game does not exist");
    add("op_failed", T(Msg::OperationFailed), w);
    w = {};
    w.VarI(2);
    w.U8(4);
    w.Values({Value(1.5f)});
    add("event", T(Msg::EventRelay), w);
    w = {};
    // An empty payload still makes a chunk of length 1, the type alone. Split stops only at length
    // 0, so it is delivered with an empty body.
    add("room_left", T(Msg::RoomLeft), w);
    w = {};
    // The driver's listener asks for lobby "L" when it leaves a room, so this follows room_left as
    // the answer to that request.
    w.Str("L");
    add("lobby_joined", T(Msg::LobbyJoined), w);
    w = {};
    // The number of rooms comes first and must match the entries written after it.
    w.VarU(1);
    Write(w, RoomInfo{"r", 1, 4, true, {{"C0", Value(int32_t{1})}}});
    add("room_list", T(Msg::RoomList), w);
    w = {};
    WriteStrings(w, {"Public"});
    w.VarU(1);
    w.Bool(true);
    add("chat_subscribed", C(ChatMsg::Subscribed), w);
    w = {};
    w.Str("Public");
    WriteStrings(w, {"a", "b"});
    // The count of the blobs that follow; two senders go with two messages.
    w.VarU(2);
    w.Blob(Bytes{1});
    w.Blob(Bytes{2});
    w.VarI(2);
    add("chat_messages", C(ChatMsg::Messages), w);
    w = {};
    w.Str("a");
    w.VarI(2);
    w.Bool(false);
    w.Str("");
    add("chat_status", C(ChatMsg::StatusUpdate), w);
    w = {};
    w.U8(1);
    w.Str("warn");
    add("chat_notice", C(ChatMsg::Notice), w);
    // Kept at the end of the combined input, so that a kick cannot cut off the messages before it.
    w = {};
    w.U8(2);
    add("kick", T(Msg::Kick), w);
    seeds.emplace_back("all_in_order", all);
    return seeds;
}
