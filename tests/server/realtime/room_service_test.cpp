// Lobby, matchmaking and membership of the realtime service, played over the multi-client harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/net/NetCluster.h"

using namespace engine::net;
using tumbleroo::test::NetCluster;

namespace {
// Only the size limit is required, so a test names just what it cares about. lobbyProps holds
// names, not values: a custom property reaches the lobby and the random-join filters only when its
// name is listed here too. Fields not set here keep the RoomOptions defaults, and tests change
// them on the returned value.
RoomOptions Options(uint8_t maxPlayers, PropertyTable props = {}, std::vector<std::string> lobbyProps = {}) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.customProperties = std::move(props);
    o.lobbyProperties = std::move(lobbyProps);
    return o;
}
}  // namespace

TEST(RealtimeRooms, ConnectReachesMasterWithEvents) {
    NetCluster c(1);
    ASSERT_TRUE(c.Connect(0));
    // Comparing the whole list checks the order as well, and that no other event came in between.
    EXPECT_EQ(c.Events(0).events, (std::vector<std::string>{"Connected", "ConnectedToMaster"}));
    EXPECT_TRUE(c.Client(0).IsConnectedAndReady());
    ASSERT_TRUE(c.JoinLobby(0));
    EXPECT_TRUE(c.Events(0).Has("JoinedLobby"));
    EXPECT_TRUE(c.Events(0).Has("RoomList 0"));
}

TEST(RealtimeRooms, ConnectToNobodyFails) {
    NetCluster c(1);
    // Connect returning true means only that the attempt began. The failure shows up later as a
    // state change and an event, so frames have to run before either can be checked.
    ASSERT_TRUE(c.Client(0).Connect("memory", 4444, "app", "1.0"));
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(0).State() == ClientState::Disconnected; }));
    EXPECT_TRUE(c.Events(0).Has("ConnectFailed DisconnectByServer"));
}

TEST(RealtimeRooms, CreateJoinLeaveEventsOnThreeClients) {
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    // The connect events are dropped so that the whole-list comparisons below see only what the
    // room calls add.
    for (size_t i = 0; i < 3; ++i) c.Events(i).Clear();
    ASSERT_TRUE(c.CreateRoom(0, "r", Options(4)));
    EXPECT_EQ(c.Events(0).events, (std::vector<std::string>{"CreatedRoom", "JoinedRoom"}));
    EXPECT_EQ(c.Client(0).LocalActor(), 1);
    EXPECT_TRUE(c.Client(0).IsMasterClient());

    ASSERT_TRUE(c.JoinRoom(1, "r"));
    EXPECT_EQ(c.Events(1).events, (std::vector<std::string>{"JoinedRoom"}));
    // A finished join speaks for the joining client alone. The others learn of it through their
    // own events, which need further frames.
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(0).Has("PlayerEntered 2"); }));
    ASSERT_TRUE(c.JoinRoom(2, "r"));
    ASSERT_TRUE(
        c.RunUntil([&] { return c.Events(0).Has("PlayerEntered 3") && c.Events(1).Has("PlayerEntered 3"); }));

    const Room* room = c.Client(2).CurrentRoom();
    ASSERT_NE(room, nullptr);
    // The list is in actor order, so index 0 is actor 1 and index 2 is actor 3. It is read from
    // client 2, which is why only the last entry is local.
    auto players = room->Players();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0]->actor, 1);
    EXPECT_EQ(players[0]->nickname, "player0");
    EXPECT_TRUE(players[0]->isMaster);
    EXPECT_EQ(players[2]->actor, 3);
    EXPECT_TRUE(players[2]->isLocal);
    EXPECT_FALSE(players[1]->isLocal);

    ASSERT_TRUE(c.LeaveRoom(1));
    EXPECT_TRUE(c.Events(1).Has("LeftRoom"));
    EXPECT_EQ(c.Events(1).events.back(), "ConnectedToMaster");
    ASSERT_TRUE(
        c.RunUntil([&] { return c.Events(0).Has("PlayerLeft 2") && c.Events(2).Has("PlayerLeft 2"); }));
    EXPECT_EQ(c.Client(0).CurrentRoom()->PlayerCount(), 2);
    // Without a player TTL set, someone who leaves is dropped from the room altogether, and the
    // lookup gives null instead of an inactive entry.
    EXPECT_EQ(c.Client(0).CurrentRoom()->GetPlayer(2), nullptr);
}

TEST(RealtimeRooms, ErrorCodes) {
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.CreateRoom(0, "full", Options(1)));
    EXPECT_FALSE(c.CreateRoom(1, "full", Options(4)));
    EXPECT_TRUE(c.Events(1).Has("CreateFailed 32766"));  // name taken
    // A refused create puts the client back on the master, ready for the next request. The
    // following attempts by client 1 rely on that.
    EXPECT_EQ(c.Client(1).State(), ClientState::ConnectedToMaster);
    // The creator counts towards the limit: with a maximum of 1, client 0 alone fills the room.
    EXPECT_FALSE(c.JoinRoom(1, "full"));
    EXPECT_TRUE(c.Events(1).Has("JoinFailed 32765"));  // full
    EXPECT_FALSE(c.JoinRoom(1, "nope"));
    EXPECT_TRUE(c.Events(1).Has("JoinFailed 32758"));  // no such room
    RoomOptions closed = Options(4);
    closed.isOpen = false;
    ASSERT_TRUE(c.CreateRoom(2, "closed", closed));
    EXPECT_FALSE(c.JoinRoom(1, "closed"));
    EXPECT_TRUE(c.Events(1).Has("JoinFailed 32764"));  // closed
    EXPECT_TRUE(c.Client(1).JoinRandomRoom("", 0));
    // Success and failure both leave the Joining state, so this wait ends on either. Its result is
    // ignored because the event check after it fails anyway if no answer came.
    c.RunUntil([&] { return c.Client(1).State() != ClientState::Joining; });
    EXPECT_TRUE(c.Events(1).Has("RandomFailed 32760"));  // no match
    EXPECT_TRUE(c.Client(1).JoinRandomRoom("1' OR C0 = 1 --", 0));
    c.RunUntil([&] { return c.Client(1).State() != ClientState::Joining; });
    // The code differs from the 32760 above, so a filter that cannot be read is told apart from
    // one that matches no room.
    EXPECT_TRUE(c.Events(1).Has("RandomFailed 32737"));  // malformed filter: an answer, not a crash
}

TEST(RealtimeRooms, ServerChoosesUniqueNames) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.CreateRoom(0, "", Options(1)));
    ASSERT_TRUE(c.CreateRoom(1, "", Options(1)));
    EXPECT_FALSE(c.Client(0).CurrentRoom()->name.empty());
    // Both clients are still in their rooms here, so the two names exist on the server at the same
    // time.
    EXPECT_NE(c.Client(0).CurrentRoom()->name, c.Client(1).CurrentRoom()->name);
}

TEST(RealtimeRooms, LobbyListsVisibleRoomsWithLobbyProperties) {
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.JoinLobby(0));
    ASSERT_TRUE(c.JoinLobby(1));
    // Secret is set on the room but not listed for the lobby. The property comparison below is
    // exact, so it fails if Secret shows up beside C0.
    ASSERT_TRUE(
        c.CreateRoom(1, "a", Options(4, {{"C0", Value(int32_t{1})}, {"Secret", Value(int32_t{9})}}, {"C0"})));
    RoomOptions hidden = Options(1);
    hidden.isVisible = false;
    ASSERT_TRUE(c.JoinLobby(2));
    ASSERT_TRUE(c.CreateRoom(2, "hidden", hidden));
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(0).RoomList().size() == 1; }));
    // The size can reach 1 before news of the second room would arrive. The extra frames give a
    // wrongly listed hidden room time to appear before the list is checked.
    c.RunFrames(3);
    const auto& list = c.Client(0).RoomList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "a");
    EXPECT_EQ(list[0].playerCount, 1);
    EXPECT_EQ(list[0].maxPlayers, 4);
    EXPECT_TRUE(list[0].isOpen);
    EXPECT_EQ(list[0].properties, (PropertyTable{{"C0", Value(int32_t{1})}}));
    // Joining a room leaves the lobby; leaving goes back to the master, not the lobby.
    EXPECT_FALSE(c.Client(1).InLobby());
    ASSERT_TRUE(c.LeaveRoom(1));
    EXPECT_EQ(c.Client(1).State(), ClientState::ConnectedToMaster);
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(0).RoomList().empty(); }));  // empty room removed
    EXPECT_FALSE(c.Server().HasRoom("a"));
}

TEST(RealtimeRooms, RandomJoinExpectedMaxPlayersAndFillOrder) {
    NetCluster c(5);
    ASSERT_TRUE(c.ConnectAll());
    for (size_t i = 0; i < 5; ++i) ASSERT_TRUE(c.JoinLobby(i, "LobbyIO"));
    PropertyTable team{{"C0", Value(int32_t{2})}, {"C2", Value(int32_t{0})}};
    // All three rooms match the filter and hold one player each, so only the size limit and the
    // order of creation can decide between them.
    ASSERT_TRUE(c.CreateRoom(0, "old4", Options(4, team, {"C0", "C2"})));
    ASSERT_TRUE(c.CreateRoom(1, "two", Options(2, team, {"C0", "C2"})));
    ASSERT_TRUE(c.CreateRoom(2, "new4", Options(4, team, {"C0", "C2"})));
    // Expecting 2 players: only the room whose limit is exactly 2.
    c.Client(3).JoinRandomRoom("C0 = 2 AND C2 = 0", 2);
    // The room old4 is older and matches the filter too, so landing in "two" shows that the
    // expected size is compared for equality, not as a minimum.
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(3).InRoom(); }));
    EXPECT_EQ(c.Client(3).CurrentRoom()->name, "two");
    // Expecting 4: the oldest of the two.
    c.Client(4).JoinRandomRoom("C0 = 2 AND C2 = 0", 4);
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(4).InRoom(); }));
    EXPECT_EQ(c.Client(4).CurrentRoom()->name, "old4");
}

TEST(RealtimeRooms, RandomJoinSkipsFullRunningAndInvisible) {
    NetCluster c(4);
    ASSERT_TRUE(c.ConnectAll());
    for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(c.JoinLobby(i));
    // Each room misses on one point only: this one has C2 = 1, the next is filled by its creator,
    // and the third matches and has space but is not visible.
    ASSERT_TRUE(c.CreateRoom(
        0, "running", Options(4, {{"C0", Value(int32_t{2})}, {"C2", Value(int32_t{1})}}, {"C0", "C2"})));
    ASSERT_TRUE(c.CreateRoom(
        1, "full", Options(1, {{"C0", Value(int32_t{2})}, {"C2", Value(int32_t{0})}}, {"C0", "C2"})));
    RoomOptions inv = Options(4, {{"C0", Value(int32_t{2})}, {"C2", Value(int32_t{0})}}, {"C0", "C2"});
    inv.isVisible = false;
    ASSERT_TRUE(c.CreateRoom(2, "invisible", inv));
    c.Client(3).JoinRandomRoom("C0 = 2 AND C2 = 0", 0);
    c.RunUntil([&] { return c.Client(3).State() != ClientState::Joining; });
    EXPECT_FALSE(c.Client(3).InRoom());
    EXPECT_TRUE(c.Events(3).Has("RandomFailed 32760"));
    // A failed random join returns the client to the lobby it searched from, so client 3 can
    // search again below without joining it anew.
    EXPECT_EQ(c.Client(3).State(), ClientState::JoinedLobby);
    // A filter on a property that is not lobby-visible finds nothing either.
    ASSERT_TRUE(c.LeaveRoom(0));
    // Leaving a room ends on the master, so client 0 has to enter the lobby again before it
    // creates the next room.
    ASSERT_TRUE(c.JoinLobby(0));
    // The room is visible, has space and holds the value asked for. Only the missing lobby name
    // keeps the filter from seeing it.
    ASSERT_TRUE(c.CreateRoom(0, "secret", Options(4, {{"Hidden", Value(int32_t{1})}}, {})));
    c.Client(3).JoinRandomRoom("Hidden = 1", 0);
    c.RunUntil([&] { return c.Client(3).State() != ClientState::Joining; });
    EXPECT_FALSE(c.Client(3).InRoom());
}

TEST(RealtimeRooms, PrivateCodeRoomFoundOnlyByCode) {
    // CreateRoom(false, ...) of the session: visible, C4 = 0; the co-op random join needs C4 = 1.
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(c.JoinLobby(i));
    PropertyTable p{{"C0", Value(int32_t{3})},
                    {"C2", Value(int32_t{0})},
                    {"C3", Value("48213")},
                    {"C4", Value(int32_t{0})}};
    // C1 is listed although the table has no value for it: a lobby name without a property does
    // not stop the room from being created.
    ASSERT_TRUE(c.CreateRoom(0, "48213", Options(2, p, {"C0", "C1", "C2", "C3", "C4"})));
    c.Client(1).JoinRandomRoom("C0 = 3 AND C2 = 0 AND C4 = 1", 2);
    c.RunUntil([&] { return c.Client(1).State() != ClientState::Joining; });
    EXPECT_FALSE(c.Client(1).InRoom());
    // This filter leaves C4 out and asks for the code in C3 instead. C3 is a string property,
    // hence the quotes around the number.
    c.Client(2).JoinRandomRoom("C0 = 3 AND C2 = 0 AND C3 = '48213'", 2);
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(2).InRoom(); }));
    EXPECT_EQ(c.Client(2).CurrentRoom()->name, "48213");
}

TEST(RealtimeRooms, MasterSwitchWhenMasterLeaves) {
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Options(4)));
    EXPECT_TRUE(c.Client(0).IsMasterClient());
    EXPECT_EQ(c.Client(2).CurrentRoom()->masterActor, 1);
    ASSERT_TRUE(c.LeaveRoom(0));
    // Actors 2 and 3 remain, and the lower number becomes master. Both of them are told, the new
    // master included.
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(2).Has("MasterSwitched 2"); }));
    EXPECT_TRUE(c.Events(1).Has("MasterSwitched 2"));
    EXPECT_TRUE(c.Client(1).IsMasterClient());
    EXPECT_FALSE(c.Client(2).IsMasterClient());
    EXPECT_TRUE(c.Client(2).CurrentRoom()->GetPlayer(2)->isMaster);
    // The leave comes before the switch.
    auto& ev = c.Events(2).events;
    auto left = std::find(ev.begin(), ev.end(), "PlayerLeft 1");
    auto sw = std::find(ev.begin(), ev.end(), "MasterSwitched 2");
    // If the leave event were missing, left would be the end iterator and the comparison would
    // fail, so this checks its presence as well as the order.
    EXPECT_LT(left, sw);
}

TEST(RealtimeRooms, DroppedConnectionLeavesAtOnceWithTtlZero) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Options(2)));
    c.Client(0).DisconnectImmediately();
    // No frame runs between the call and this check, so the client must change its own state
    // without waiting for the server.
    EXPECT_EQ(c.Client(0).State(), ClientState::Disconnected);
    EXPECT_TRUE(c.Events(0).Has("Disconnected DisconnectByClient"));
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(1).Has("PlayerLeft 1"); }));
    EXPECT_TRUE(c.Events(1).Has("MasterSwitched 2"));
    EXPECT_EQ(c.Client(1).CurrentRoom()->Players().size(), 1u);
    // The room is no longer full: a third client can join.
    size_t k = c.AddClient();
    ASSERT_TRUE(c.Connect(k));
    EXPECT_TRUE(c.JoinRoom(k, "r"));
    EXPECT_EQ(c.Client(k).LocalActor(), 3);  // actor numbers are not reused
}

TEST(RealtimeRooms, InactiveMemberKeepsActorAndComesBack) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    RoomOptions o = Options(2);
    // A minute is far longer than the test needs, so the kept place cannot run out before client 1
    // returns.
    o.playerTtlMs = 60000;
    ASSERT_TRUE(c.AllInRoom("r", o));
    // The second argument leaves the room as an inactive member: the others still find actor 2 in
    // it, marked inactive, where a plain leave removes the entry.
    ASSERT_TRUE(c.LeaveRoom(1, true));
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(0).Has("PlayerLeft 2 inactive"); }));
    EXPECT_TRUE(c.Client(0).CurrentRoom()->GetPlayer(2)->inactive);
    ASSERT_TRUE(c.JoinRoom(1, "r"));
    // Coming back takes up the kept place, so the number is 2 again, where a new member would have
    // been given 3.
    EXPECT_EQ(c.Client(1).LocalActor(), 2);
    ASSERT_TRUE(c.RunUntil([&] { return c.Events(0).Has("PlayerEntered 2"); }));
    EXPECT_FALSE(c.Client(0).CurrentRoom()->GetPlayer(2)->inactive);
}

TEST(RealtimeRooms, EmptyRoomTtlKeepsTheRoomForAWhile) {
    NetCluster c(1);
    ASSERT_TRUE(c.ConnectAll());
    RoomOptions o = Options(2);
    o.emptyRoomTtlMs = 1000;
    ASSERT_TRUE(c.CreateRoom(0, "r", o));
    ASSERT_TRUE(c.LeaveRoom(0));
    // The last member is gone by now, yet the room still exists. In the lobby test, where no TTL
    // is set, an emptied room is removed.
    EXPECT_TRUE(c.Server().HasRoom("r"));
    ASSERT_TRUE(c.RunUntil([&] { return !c.Server().HasRoom("r"); }, 200));
}
