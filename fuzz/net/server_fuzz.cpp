// Fuzzes the services' decoders: a realtime and a chat service, each with a greeted raw connection
// (in room "r" with a well-behaved member beside it) that sends the input's messages.
#include <cstdint>

#include "engine/net/ChatProtocol.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/RealtimeClient.h"
#include "fuzz/net/FuzzInput.h"
#include "server/chat/ChatServer.h"
#include "server/realtime/RealtimeServer.h"

using namespace engine::net;

namespace {
// Reads bytes 1 to 4, after the type, lowest byte first: 78 56 34 12 gives 0x12345678. A packet
// under 5 bytes gives 0. The top byte is widened to unsigned before the shift, since as an int a
// value from 0x80 up would reach the sign bit.
uint32_t CookieOf(const std::vector<uint8_t>& p) {
    return p.size() < 5 ? 0 : p[1] | p[2] << 8 | p[3] << 16 | static_cast<uint32_t>(p[4]) << 24;
}
// Empties the queue and changes cookie only when a packet starts with the welcome byte; otherwise
// the caller's value stays.
void Drain(ClientTransport& t, uint32_t& cookie, uint8_t welcome) {
    TransportEvent e;
    while (t.Poll(e))
        if (e.kind == TransportEvent::Kind::Received && !e.data.empty() && e.data[0] == welcome)
            cookie = CookieOf(e.data);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t now = 1000;
    auto clock = [&now] { return now; };
    LogSink quiet = [](LogLevel, std::string_view) {};
    MemoryNetwork net;
    auto rt = net.Listen(1);
    auto ct = net.Listen(2);
    tumbleroo::server::realtime::RealtimeSettings rs;
    // Fixed seeds make an input replay the same way each time.
    rs.seed = 1;
    tumbleroo::server::realtime::RealtimeServer realtime(*rt, rs, clock, quiet);
    tumbleroo::server::chat::ChatSettings cs;
    cs.seed = 2;
    tumbleroo::server::chat::ChatServer chat(*ct, cs, clock, quiet);

    // A member that owns a view and is master, so relays and permission checks have work.
    ClientConfig cfg;
    cfg.transport = net.Factory();
    cfg.clockMs = clock;
    cfg.log = quiet;
    RealtimeClient member(cfg);
    member.Connect("m", 1, "a", "1");
    // Messages are moved first, then the services answer, and the member reads last, so a reply
    // takes until a later round to arrive.
    auto step = [&] {
        now += 20;
        net.Step();
        realtime.Service();
        chat.Service();
        member.Service();
    };
    // The member must be greeted before it can create the room, which takes several exchanges.
    for (int i = 0; i < 3; ++i) step();
    RoomOptions o;
    // 1000 ms is 50 rounds of 20 ms. An input can hold 64 chunks, so a long one can outlast it.
    o.playerTtlMs = 1000;
    member.CreateRoom("r", o);
    for (int i = 0; i < 3; ++i) step();
    member.Instantiate("Hero", {}, {}, false);
    // Sent before the second connection joins, so the room already has a buffered call by then.
    member.Rpc(1001, "Buf", RpcTarget::AllBuffered, {Value(int32_t{1})});

    auto raw = net.Connect(1);
    auto rawChat = net.Connect(2);
    step();
    // No cookie has been given out yet, so both hellos carry 0.
    WireWriter h = BeginPacket(Msg::Hello, 0);
    h.Str("a");
    h.Str("1");
    h.Str("fuzz");
    h.Str("fuzz");
    raw->Send(Channel::Reliable, h.Data());
    WireWriter ch;
    ch.U8(static_cast<uint8_t>(ChatMsg::Hello));
    ch.U32(0);
    ch.Str("a");
    ch.Str("1");
    ch.Str("fuzz");
    ch.Str("EU");
    rawChat->Send(Channel::Reliable, ch.Data());
    step();
    uint32_t cookie = 0, chatCookie = 0;
    // The cookies must be read before the join below, which carries one, as do the framed chunks
    // later.
    Drain(*raw, cookie, static_cast<uint8_t>(Msg::Welcome));
    Drain(*rawChat, chatCookie, static_cast<uint8_t>(ChatMsg::Welcome));
    WireWriter j = BeginPacket(Msg::JoinRoom, cookie);
    j.Str("r");
    j.Bool(false);
    raw->Send(Channel::Reliable, j.Data());
    step();

    for (const auto& c : netfuzz::Split(data, size)) {
        if (c.chat) {
            rawChat->Send(Channel::Reliable, netfuzz::Packet(c, chatCookie));
        } else {
            // State updates take the unreliable channel; everything else, raw packets included,
            // goes reliably.
            Channel chn =
                c.type == static_cast<uint8_t>(Msg::StateUpdate) ? Channel::Unreliable : Channel::Reliable;
            raw->Send(chn, netfuzz::Packet(c, cookie));
        }
        step();
        // Keeps the replies from piling up. The byte 0xff stands in for the welcome type, so the
        // cookies normally stay as they were.
        Drain(*raw, cookie, 0xff);
        Drain(*rawChat, chatCookie, 0xff);
    }
    // Gives replies and relays to the last chunk time to reach the member.
    for (int i = 0; i < 3; ++i) step();
    return 0;
}
