// The realtime service against a peer that writes raw messages past the client's own checks: each
// message it must refuse is refused (and counted, and told where the sender waits for an answer),
// nothing reaches the other members, and they go on being served.
#include <gtest/gtest.h>

#include "tests/support/net/HostilePeer.h"
#include "tests/support/net/NetCluster.h"

using namespace engine::net;
using tumbleroo::server::realtime::RealtimeStats;
using tumbleroo::test::ClusterOptions;
using tumbleroo::test::HostilePeer;
using tumbleroo::test::NetCluster;

namespace {

// The bounds are small so that short values cross them: one of 700 bytes breaks the 600 value
// bound, while two of 500 pass it singly but exceed the 1000 write bound together with their keys.
ClusterOptions Options() {
    ClusterOptions o;
    o.realtime.seed = 7;
    o.realtime.properties.maxValueBytes = 600;
    o.realtime.properties.maxWriteBytes = 1000;
    o.realtime.properties.maxRoomBytes = 3000;
    o.realtime.properties.maxMemberBytes = 1000;
    return o;
}

// Two honest members ("player0" the master, actor 1; "player1", actor 2) and the hostile peer
// ("hostile", actor 3) in room "r"; or the hostile peer first, as the room's creator and master.
struct Room3 {
    // The cluster is declared before the peer built on it, so destruction in reverse order removes
    // the peer first.
    NetCluster c{2, Options()};
    std::unique_ptr<HostilePeer> h;
    // Both ids stay 0 when the hostile peer is the master, because the objects are made only in
    // the other arrangement. Cases with hostileIsMaster set must not use them.
    int32_t hero = 0;        // player0's own object
    int32_t roomObject = 0;  // an object of the room, made by its master

    // Joining order decides the actor numbers and the master, so the calls must keep their order.
    // Checks here are EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit Room3(bool hostileIsMaster = false) {
        EXPECT_TRUE(c.ConnectAll());
        h = std::make_unique<HostilePeer>(c);
        if (hostileIsMaster) {
            EXPECT_TRUE(h->CreateRoom("r"));
            EXPECT_TRUE(c.JoinRoom(0, "r"));
            EXPECT_TRUE(c.JoinRoom(1, "r"));
        } else {
            EXPECT_TRUE(c.AllInRoom("r"));
            EXPECT_TRUE(h->JoinRoom("r"));
            // The hero is player0's own and the crate belongs to the room. They give the cases one
            // target owned by another member and one controlled by the master.
            hero = c.Client(0).Instantiate("Hero", {}, {}, false);
            roomObject = c.Client(0).Instantiate("Crate", {}, {}, true);
        }
        // Running first lets the joins and the new objects arrive everywhere. Only then are the
        // logs cleared, so that whatever a test finds in them was caused by its own message.
        h->Run(3);
        h->Clear();
        c.Events(1).Clear();
        c.Views(1).log.clear();
    }

    // An honest member is still heard by the other.
    bool BystandersServed() {
        // The actor number is looked up rather than written as 1, since player0 is not the first
        // to join when the hostile peer creates the room.
        std::string heard = "Event 9 from " + std::to_string(c.Client(0).LocalActor()) + " []";
        // The same event may have been heard before, so success means that the count grows, not
        // merely that the text is present.
        size_t before = c.Events(1).Count(heard);
        c.Client(0).RaiseEvent(9, {});
        return c.RunUntil([&] { return c.Events(1).Count(heard) > before; }, 20);
    }
};

// The outcome selects which server counter must rise by one: unauthorised for the two refusals,
// badMessages for Malformed, neither for Accepted. Only RefusedAndTold also expects an answer to
// the sender.
enum class Expect {
    Refused,         // counted as unauthorised, not relayed
    RefusedAndTold,  // as Refused, and the sender gets an OperationFailed
    Malformed,       // counted as a bad message, not relayed
    Accepted,        // relayed to the room
};

struct HostileCase {
    const char* name;
    bool hostileIsMaster;
    // A function rather than a ready message, because the peer and the object ids exist only once
    // the room for that case has been built.
    std::function<WireWriter(HostilePeer&, const Room3&)> message;
    Channel channel;
    Expect expect;
};

WireWriter RoomProps(HostilePeer& h, const PropertyTable& props) {
    WireWriter w = h.Begin(Msg::SetRoomProperties);
    w.Props(props);
    return w;
}

// The view id and the owner are separate arguments so that a case can make them disagree, for
// example an id from actor 3's range with owner 2.
WireWriter Inst(HostilePeer& h, int32_t viewId, int32_t owner) {
    WireWriter w = h.Begin(Msg::Instantiate);
    InstantiateData d;
    d.viewId = viewId;
    d.owner = owner;
    d.templateName = "Hero";
    Write(w, d);
    return w;
}

// The three payload bytes are filler: the cases using this vary the view id, and both ids name
// objects that the peer does not control.
WireWriter State(HostilePeer& h, int32_t viewId) {
    WireWriter w = h.Begin(Msg::StateUpdate);
    w.VarI(viewId);
    w.Blob(Bytes{1, 2, 3});
    return w;
}

const std::vector<HostileCase>& Cases() {
    // The list is built on the first call and then shared. Its lambdas capture nothing and take
    // all they need from their arguments, so one list serves a fresh room per case.
    static const std::vector<HostileCase> cases = {
        {"destroy another member's object", false,
         [](HostilePeer& h, const Room3& r) {
             // The hero's owner is actor 1 and the sender is actor 3, so neither ownership nor the
             // master role allows this.
             WireWriter w = h.Begin(Msg::Destroy);
             w.VarI(r.hero);
             return w;
         },
         Channel::Reliable, Expect::Refused},
        {"destroy a room object while not master", false,
         [](HostilePeer& h, const Room3& r) {
             // A room object has no owning member; it is the master that may destroy it, and here
             // that is player0.
             WireWriter w = h.Begin(Msg::Destroy);
             w.VarI(r.roomObject);
             return w;
         },
         Channel::Reliable, Expect::Refused},
        {"stream state for another member's object", false,
         [](HostilePeer& h, const Room3& r) { return State(h, r.hero); }, Channel::Unreliable,
         Expect::Refused},
        {"stream state for a room object while not master", false,
         [](HostilePeer& h, const Room3& r) { return State(h, r.roomObject); }, Channel::Unreliable,
         Expect::Refused},
        {"instantiate a room object while not master", false,
         [](HostilePeer& h, const Room3&) { return Inst(h, 3 * kViewIdsPerActor + 1, 0); }, Channel::Reliable,
         Expect::Refused},
        {"instantiate in another member's view range", false,
         [](HostilePeer& h, const Room3&) { return Inst(h, 1 * kViewIdsPerActor + 7, 1); }, Channel::Reliable,
         Expect::Refused},
        {"instantiate for another owner", false,
         [](HostilePeer& h, const Room3&) { return Inst(h, 3 * kViewIdsPerActor + 1, 2); }, Channel::Reliable,
         Expect::Refused},
        {"buffered call for an object that does not exist", false,
         [](HostilePeer& h, const Room3&) {
             // Buffered calls are replayed to later joiners, so one for a missing object must not
             // be stored. The id lies in actor 2's range, where this room has instantiated
             // nothing.
             WireWriter w = h.Begin(Msg::Rpc);
             w.VarI(2 * kViewIdsPerActor + 5);
             w.Str("RPCLevel");
             w.U8(static_cast<uint8_t>(RpcTarget::AllBuffered));
             w.Values({});
             return w;
         },
         Channel::Reliable, Expect::Refused},
        {"match state while not master", false,
         [](HostilePeer& h, const Room3&) {
             // The key does not begin with the sender's nickname, so it counts as room-wide, and
             // such keys are the master's to write.
             return RoomProps(h, {{"C2", Value(int32_t{1})}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"level while not master", false,
         [](HostilePeer& h, const Room3&) {
             return RoomProps(h, {{"Map", Value(int32_t{7001})}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"an unknown room key while not master", false,
         [](HostilePeer& h, const Room3&) {
             // A key outside the known names is refused as well, so a non-master cannot add new
             // room-wide entries by inventing a name.
             return RoomProps(h, {{"Anything", Value(int32_t{1})}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"another member's player data", false,
         [](HostilePeer& h, const Room3&) {
             // Member data lives in room properties under keys made of nickname and word. This
             // peer is "hostile", so a key starting with "player0" is not its own.
             return RoomProps(h, {{"player0PlayerData", Value(Bytes{1})}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"another member's team", false,
         [](HostilePeer& h, const Room3&) {
             return RoomProps(h, {{"player0Team", Value(uint8_t{2})}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"another member's score, removed", false,
         [](HostilePeer& h, const Room3&) {
             // An empty Value removes a key. Removal needs the same right as writing, so it is
             // refused and reported in the same way.
             return RoomProps(h, {{"player1Rank", Value()}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"own keys next to another member's, in one write", false,
         [](HostilePeer& h, const Room3&) {
             // One foreign key spoils the entire write. The test compares the full property table,
             // so applying just hostileLevel would fail it too.
             return RoomProps(h,
                              {{"hostileLevel", Value(int32_t{3})}, {"player1WeaponID", Value(int32_t{1})}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"a value over the bound", false,
         [](HostilePeer& h, const Room3&) {
             // The key is the sender's own, so size is the sole ground for refusal: 700 bytes
             // against a value bound of 600.
             return RoomProps(h, {{"hostileRank", Value(Bytes(700, 1))}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"a write over the bound", false,
         [](HostilePeer& h, const Room3&) {
             // Each value of 500 bytes passes the 600 bound, but two of them plus their key names
             // exceed the 1000 allowed for one write.
             return RoomProps(
                 h, {{"hostileRank", Value(Bytes(500, 1))}, {"hostilePlayerData", Value(Bytes(500, 1))}});
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"another member's own properties", false,
         [](HostilePeer& h, const Room3&) {
             WireWriter w = h.Begin(Msg::SetPlayerProperties);
             // The target is actor 1, while the peer holds actor 3.
             w.VarI(1);
             w.Props({{"k", Value(int32_t{1})}});
             return w;
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"close the room while not master", false,
         [](HostilePeer& h, const Room3&) {
             // The expectation that isOpen is still true on the other client covers this case,
             // since room flags are not part of the property table.
             WireWriter w = h.Begin(Msg::SetRoomFlags);
             w.Bool(false);
             w.Bool(false);
             return w;
         },
         Channel::Reliable, Expect::RefusedAndTold},
        {"an event on the unreliable channel", false,
         [](HostilePeer& h, const Room3&) {
             // The content is well formed, but this kind of message belongs on the reliable
             // channel. It therefore counts as a bad message rather than an unauthorised one, and
             // the sender gets no answer.
             WireWriter w = h.Begin(Msg::RaiseEvent);
             w.U8(1);
             w.U8(static_cast<uint8_t>(EventReceivers::Others));
             w.Values({});
             return w;
         },
         Channel::Unreliable, Expect::Malformed},
        {"a property write on the unreliable channel", true,
         [](HostilePeer& h, const Room3&) {
             // The peer is master here and could write this key, so the channel alone causes the
             // rejection.
             return RoomProps(h, {{"C2", Value(int32_t{1})}});
         },
         Channel::Unreliable, Expect::Malformed},
        // What the game's own clients write must still go through.
        {"own player data, team, skills, level, weapon and score", false,
         [](HostilePeer& h, const Room3&) {
             // All six keys start with the peer's own nickname and the values are small, so no
             // ownership rule or size bound applies.
             return RoomProps(h, {{"hostilePlayerData", Value(Bytes{1})},
                                  {"hostileTeam", Value(uint8_t{1})},
                                  {"hostileSkillPackage", Value(Bytes{2})},
                                  {"hostileLevel", Value(int32_t{2})},
                                  {"hostileWeaponID", Value(int32_t{1001})},
                                  {"hostileRank", Value(Bytes{3})}});
         },
         Channel::Reliable, Expect::Accepted},
        {"match state, level and an own key from the master", true,
         [](HostilePeer& h, const Room3&) {
             // The master may mix room-wide keys and its own in one write. The same C2 and Map
             // values are refused for a peer that is not master.
             return RoomProps(h, {{"C1", Value(int32_t{5})},
                                  {"C2", Value(int32_t{1})},
                                  {"Map", Value(int32_t{7001})},
                                  {"hostileTeam", Value(uint8_t{2})}});
         },
         Channel::Reliable, Expect::Accepted},
    };
    return cases;
}

}  // namespace

TEST(RealtimeHostilePeer, RawMessagesAreRefusedAndBystandersServed) {
    for (const HostileCase& k : Cases()) {
        SCOPED_TRACE(k.name);
        // Each case gets a new cluster and room, so counters, logs and properties cannot carry
        // over from the previous one.
        Room3 r(k.hostileIsMaster);
        ASSERT_NE(r.h->actor, 0);
        // This is a copy, so it keeps the old counts while the server runs on. The properties
        // below are copied for the same reason.
        const RealtimeStats before = r.c.Server().Stats();
        const PropertyTable roomBefore = r.c.Client(1).CurrentRoom()->properties;
        const size_t viewsBefore = r.c.Views(0).views.size();
        r.h->Send(k.message(*r.h, r), k.channel);
        r.h->Run(3);
        const RealtimeStats& after = r.c.Server().Stats();
        bool refused = k.expect == Expect::Refused || k.expect == Expect::RefusedAndTold;
        // The counts are compared exactly, so a message that is counted twice, or under both
        // counters, fails as well.
        EXPECT_EQ(after.unauthorised, before.unauthorised + (refused ? 1 : 0));
        EXPECT_EQ(after.badMessages, before.badMessages + (k.expect == Expect::Malformed ? 1 : 0));
        EXPECT_EQ(r.h->Failures().size(), k.expect == Expect::RefusedAndTold ? 1u : 0u);
        if (k.expect == Expect::Accepted) {
            // Client 1 is an honest member, so a changed table there shows that the write was
            // relayed and not just stored by the server.
            EXPECT_NE(r.c.Client(1).CurrentRoom()->properties, roomBefore);
            continue;
        }
        // Nothing of it reached the others.
        EXPECT_EQ(r.c.Client(1).CurrentRoom()->properties, roomBefore);
        EXPECT_EQ(r.c.Client(1).CurrentRoom()->isOpen, true);
        EXPECT_EQ(r.c.Views(0).views.size(), viewsBefore);
        EXPECT_TRUE(r.c.Views(1).log.empty());
        EXPECT_TRUE(r.c.Views(1).states.empty());
        // A refused message costs the sender only that message, not its connection.
        EXPECT_FALSE(r.h->closed);
        EXPECT_TRUE(r.BystandersServed());
    }
}

TEST(RealtimeHostilePeer, RoomTotalIsBoundedAndEarlierWritesKept) {
    Room3 r;
    // Own keys of about 520 bytes each against a room bound of 3000 bytes: five fit, the sixth not.
    const char* words[] = {"PlayerData", "Team", "SkillPackage", "Level", "WeaponID", "Rank"};
    std::vector<size_t> failures;
    for (const char* word : words) {
        r.h->Send(RoomProps(*r.h, {{std::string("hostile") + word, Value(Bytes(500, 1))}}));
        r.h->Run(2);
        // The recorded count is cumulative, so the expected list, five zeros and then a one, shows
        // that exactly the sixth write failed.
        failures.push_back(r.h->Failures().size());
    }
    EXPECT_EQ(failures, (std::vector<size_t>{0, 0, 0, 0, 0, 1}));
    // A reference to the client's live table, so the later check of hostileTeam sees the rewritten
    // value without fetching it again.
    const PropertyTable& seen = r.c.Client(1).CurrentRoom()->properties;
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.count("hostileRank"), 0u);
    // Rewriting a key in place does not grow the room; small honest writes still fit.
    r.h->Send(RoomProps(*r.h, {{"hostileTeam", Value(Bytes(500, 2))}}));
    // The room already holds about 2600 of its 3000 bytes. The rewrite must be charged as a
    // replacement, since 520 more would reach 3120; this small write then fits beside it.
    r.c.Client(1).SetRoomProperties({{"player1Level", Value(int32_t{4})}});
    ASSERT_TRUE(
        r.c.RunUntil([&] { return r.c.Client(0).CurrentRoom()->properties.count("player1Level") == 1; }, 20));
    EXPECT_EQ(seen.at("hostileTeam"), Value(Bytes(500, 2)));
    // Still the single failure from the sixth key, so the rewrite was not refused.
    EXPECT_EQ(r.h->Failures().size(), 1u);
    EXPECT_TRUE(r.BystandersServed());
}

TEST(RealtimeHostilePeer, SecondConnectionWithAMembersUserIdGetsItsOwnActor) {
    NetCluster c(2, Options());
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r"));
    HostilePeer h(c, "user-1", "player1");  // the user id of the active member 2
    ASSERT_TRUE(h.JoinRoom("r"));
    // The peer becomes a third member instead of taking over actor 2, and the checks below show
    // that the member already using that id stays connected and keeps receiving.
    EXPECT_EQ(h.actor, 3);
    h.Run(3);
    EXPECT_EQ(c.Client(1).LocalActor(), 2);
    EXPECT_FALSE(c.Events(1).Has("ConnectionLost SlowConsumer"));
    c.Client(0).RaiseEvent(9, {});
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(1).Has("Event 9 from 1 []"); }, 20));
}

TEST(RealtimeHostilePeer, JoiningALobbyFromInsideARoomIsRefused) {
    Room3 r;
    WireWriter w = r.h->Begin(Msg::JoinLobby);
    w.Str("LobbyIO");
    w.U8(static_cast<uint8_t>(LobbyType::SqlLobby));
    r.h->Send(w);
    r.h->Run(3);
    ASSERT_EQ(r.h->Failures().size(), 1u);
    // A failure text starts with the number of the operation, then a space and the code. Including
    // the space keeps a longer number beginning with 4 from matching.
    EXPECT_EQ(r.h->Failures()[0].substr(0, 2), "4 ");
    // The refusal leaves nothing half done: neither a confirmation nor a room list was sent.
    EXPECT_EQ(r.h->Count(Msg::LobbyJoined), 0u);
    EXPECT_EQ(r.h->Count(Msg::RoomList), 0u);
    EXPECT_TRUE(r.BystandersServed());
}

TEST(RealtimeHostilePeer, EnteringARoomLeavesTheLobby) {
    NetCluster c(2, Options());
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.CreateRoom(0, "r"));
    HostilePeer h(c);
    WireWriter w = h.Begin(Msg::JoinLobby);
    w.Str("");
    w.U8(static_cast<uint8_t>(LobbyType::SqlLobby));
    h.Send(w);
    // Waiting for the first room list proves that the peer really was in the lobby; otherwise the
    // final count of zero would prove nothing.
    ASSERT_TRUE(h.RunUntil([&] { return h.Count(Msg::RoomList) == 1; }));
    ASSERT_TRUE(h.JoinRoom("r"));
    // The first list is removed here, so the final count covers just what arrives after the room
    // was entered.
    h.Clear();
    // A new room is a change that a peer still in the lobby would be told about.
    ASSERT_TRUE(c.CreateRoom(1, "later"));
    h.Run(3);
    EXPECT_EQ(h.Count(Msg::RoomList), 0u);
}

TEST(RealtimeHostilePeer, SteadyTrafficUnderTheRateStaysConnected) {
    NetCluster c(2);  // the default limits
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r"));
    // 50 messages a second for 10 s, one per 20 ms frame.
    for (int i = 0; i < 500; ++i) {
        c.Client(1).RaiseEvent(1, {Value(int32_t{i})});
        c.Frame();
    }
    // The last event needs a few more frames to be relayed before the checks. The loop counts from
    // 0, so the final payload is 499.
    c.RunFrames(3);
    EXPECT_EQ(c.Server().Stats().floodKicks, 0u);
    EXPECT_EQ(c.Client(1).State(), ClientState::Joined);
    EXPECT_TRUE(c.Events(0).Has("Event 1 from 2 [int:499]"));
}

TEST(RealtimeHostilePeer, RoomRequestTooLargeIsStillAnswered) {
    NetCluster c(1, Options());
    ASSERT_TRUE(c.ConnectAll());
    HostilePeer h(c);
    WireWriter room = h.Begin(Msg::CreateRoom);
    // A name of 5000 characters makes each request too large to accept. Both are still answered,
    // because a sender left without a reply would go on waiting.
    room.Str(std::string(5000, 'r'));
    Write(room, RoomOptions{});
    h.Send(room);
    WireWriter join = h.Begin(Msg::JoinRoom);
    join.Str(std::string(5000, 'r'));
    join.Bool(false);
    h.Send(join);
    h.Run(3);
    std::vector<std::string> failures = h.Failures();
    // One failure per request, in sending order. Their texts hold the operation number followed by
    // the code -2.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].substr(0, 4), "1 -2");  // CreateRoom
    EXPECT_EQ(failures[1].substr(0, 4), "2 -2");  // JoinRoom
    EXPECT_EQ(c.Server().RoomCount(), 0u);
    EXPECT_EQ(c.LogCount("too large"), 2u);
}
