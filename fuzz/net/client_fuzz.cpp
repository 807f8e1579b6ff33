// Fuzzes the clients' decoders: a realtime client (greeted, in a room with a view host) and a chat
// client (greeted, subscribed) receive the input's messages from a fake service.
#include <cstdint>

#include "engine/net/ChatClient.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/RealtimeClient.h"
#include "fuzz/net/FuzzInput.h"

using namespace engine::net;

namespace {
// Counts what the client reports. OnRpc returns true for an even view id and false for an odd one,
// so 2002 and 1001 give the client both answers.
struct Views : ViewHost {
    int n = 0;
    void OnInstantiate(const InstantiateData&) override { ++n; }
    void OnNetworkDestroy(int32_t) override { ++n; }
    bool OnRpc(int32_t viewId, const std::string&, const std::vector<Value>&, const RpcInfo&) override {
        return viewId % 2 == 0;
    }
};
// c must be set before the client is serviced, since each override dereferences it.
struct Listener : RealtimeListener {
    // Acts on what it hears, as the session does, so callbacks re-enter the client.
    RealtimeClient* c = nullptr;
    void OnJoinedRoom() override { c->SetLocalPlayerProperties({{"k", Value(int32_t{1})}}); }
    void OnMasterClientSwitched(const Player&) override { c->Rpc(2, "m", RpcTarget::All, {}); }
    void OnLeftRoom() override { c->JoinLobby("L"); }
};
struct ChatL : ChatListener {};

// The fake services choose these cookies themselves, so a welcome and the framed chunks after it
// must carry the same value.
constexpr uint32_t kCookie = 0x12345678;
constexpr uint32_t kChatCookie = 0x9abcdef0;

// Empties the event queue and keeps the id of the newest connection. Events of other kinds, such
// as the client's own messages, are dropped unread.
void Accept(ServerTransport& s, ConnectionId& id) {
    TransportEvent e;
    while (s.Poll(e))
        if (e.kind == TransportEvent::Kind::Connected) id = e.connection;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t now = 1000;
    // Holds now by reference, so raising now in step moves the time of both clients. now is
    // declared first and so outlives them.
    auto clock = [&now] { return now; };
    LogSink quiet = [](LogLevel, std::string_view) {};
    MemoryNetwork net;
    auto fake = net.Listen(1);
    auto fakeChat = net.Listen(2);
    ClientConfig cfg;
    cfg.transport = net.Factory();
    cfg.clockMs = clock;
    cfg.log = quiet;
    RealtimeClient client(cfg);
    Views views;
    Listener listener;
    listener.c = &client;
    client.SetViewHost(&views);
    client.SetListener(&listener);
    ChatClientConfig ccfg;
    ccfg.transport = net.Factory();
    ccfg.clockMs = clock;
    ccfg.log = quiet;
    ChatL cl;
    ChatClient chat(ccfg, &cl);
    client.Connect("s", 1, "a", "1");
    chat.Connect("s", 2, "a", "1", "u");
    ConnectionId id = 0, chatId = 0;
    // One round of 20 ms. The network moves first, so that the fake services can pick up
    // connections before the clients read their messages.
    auto step = [&] {
        now += 20;
        net.Step();
        Accept(*fake, id);
        Accept(*fakeChat, chatId);
        client.Service();
        chat.Service();
    };
    // The connection ids stay 0 until Accept sees a connection, so these rounds must come before
    // the first Send that uses them.
    step();
    step();
    WireWriter w = BeginPacket(Msg::Welcome, kCookie);
    w.U32(5000);
    w.Str("u");
    fake->Send(id, Channel::Reliable, w.Data());
    // The chat header is written by hand as type and cookie, where BeginPacket writes the realtime
    // one.
    WireWriter cw;
    cw.U8(static_cast<uint8_t>(ChatMsg::Welcome));
    cw.U32(kChatCookie);
    cw.U32(5000);
    cw.Str("u");
    fakeChat->Send(chatId, Channel::Reliable, cw.Data());
    step();
    // Nothing reads this request. The join reply below is sent regardless, but the client has then
    // asked for a room first.
    client.CreateRoom("r", {});
    chat.Subscribe({"Public"});
    WireWriter j = BeginPacket(Msg::RoomJoined, kCookie);
    j.Bool(true);
    RoomSnapshot s;
    s.name = "r";
    // The client is both member 1 and master. Member 2 gives messages that name actor 2 someone to
    // refer to, and lets the master change.
    s.localActor = 1;
    s.masterActor = 1;
    s.members.push_back({1, "me", "u", {}, false});
    s.members.push_back({2, "other", "v", {}, false});
    Write(j, s);
    fake->Send(id, Channel::Reliable, j.Data());
    step();

    for (const auto& c : netfuzz::Split(data, size)) {
        if (c.chat)
            fakeChat->Send(chatId, Channel::Reliable, netfuzz::Packet(c, kChatCookie));
        else
            fake->Send(
                id, c.type == static_cast<uint8_t>(Msg::StateRelay) ? Channel::Unreliable : Channel::Reliable,
                netfuzz::Packet(c, kCookie));
        // One round per chunk, so each message is handled, callbacks included, before the next is
        // sent.
        step();
        // Lets the input steer pausing: a body of 3, 10 or 17 bytes (length byte 4, 11 or 18)
        // flips it, and the chunks after it arrive in the new state.
        if (c.body.size() % 7 == 3) client.PauseIncoming(!client.IncomingPaused());
    }
    // The toggles may have left the client paused, so the last round is run with incoming messages
    // on.
    client.PauseIncoming(false);
    step();
    return 0;
}
