// Relay through one room: properties, calls, networked objects, state streams, paused queue and
// custom operations, over the multi-client harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/net/StateStream.h"
#include "tests/support/net/NetCluster.h"

using namespace engine::net;
using tumbleroo::test::NetCluster;

namespace {
// Four places leave room for a late joiner beside the two or three members that the tests start
// with.
RoomOptions Four() {
    RoomOptions o;
    o.maxPlayers = 4;
    return o;
}
}  // namespace

TEST(RealtimeRelay, PropertyWritesReachEveryoneInOrderWriterIncluded) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    // The join events are removed so that the complete event lists can be compared below.
    for (size_t i = 0; i < 2; ++i) c.Events(i).Clear();
    RealtimeClient& w = c.Client(0);  // the master: room-wide keys are its to write
    w.SetRoomProperties({{"k", Value(int32_t{1})}});
    w.SetRoomProperties({{"k", Value(int32_t{2})}});
    w.SetRoomProperties({{"k", Value(int32_t{3})}, {"s", Value("x")}});
    // Not applied locally before the relay.
    EXPECT_EQ(w.CurrentRoom()->properties.count("k"), 0u);
    c.RunFrames(4);
    // Each write yields one event, even though all three were sent before a frame ran. The third
    // carries two keys and still gives a single event.
    std::vector<std::string> want = {"RoomProps k=int:1", "RoomProps k=int:2", "RoomProps k=int:3,s=str:'x'"};
    EXPECT_EQ(c.Events(0).events, want);
    EXPECT_EQ(c.Events(1).events, want);
    EXPECT_EQ(c.Client(1).CurrentRoom()->properties.at("k"), Value(int32_t{3}));
    EXPECT_EQ(w.CurrentRoom()->properties.at("k"), Value(int32_t{3}));

    // Member properties: written for the local member, seen by both.
    w.SetLocalPlayerProperties({{"Team", Value(uint8_t{2})}});
    // The value was written as a byte and is reported as one, so the type survives the relay along
    // with the number.
    c.RunFrames(3);
    EXPECT_EQ(c.Events(1).events.back(), "PlayerProps 1 Team=byte:2");
    EXPECT_EQ(c.Client(0).LocalPlayer()->properties.at("Team"), Value(uint8_t{2}));
    // A null value removes the key.
    w.SetRoomProperties({{"s", Value()}});
    c.RunFrames(3);
    EXPECT_EQ(c.Client(1).CurrentRoom()->properties.count("s"), 0u);
    // A late joiner sees the properties in its snapshot.
    size_t k = c.AddClient();
    ASSERT_TRUE(c.Connect(k));
    ASSERT_TRUE(c.JoinRoom(k, "r"));
    // The joiner was absent for these writes, so both the room's values and those of actor 1 must
    // come from what it receives on joining.
    EXPECT_EQ(c.Client(k).CurrentRoom()->properties.at("k"), Value(int32_t{3}));
    EXPECT_EQ(c.Client(k).CurrentRoom()->GetPlayer(1)->properties.at("Team"), Value(uint8_t{2}));
}

TEST(RealtimeRelay, NicknameIsSeenByOthers) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    c.Client(1).SetNickname("Zed");
    // The new name is visible locally without running a frame, unlike room properties, which wait
    // for the relay.
    EXPECT_EQ(c.Client(1).LocalPlayer()->nickname, "Zed");
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(0).CurrentRoom()->GetPlayer(2)->nickname == "Zed"; }));
}

TEST(RealtimeRelay, AllRunsOnSenderInsideTheCallViaServerOnEcho) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    // A call needs an existing view on the receiving side. Registering 500 as a scene view on both
    // clients provides it without instantiating anything.
    c.Views(0).sceneViews = {500};
    c.Views(1).sceneViews = {500};
    c.Client(0).Rpc(500, "RPCAll", RpcTarget::All, {Value(int32_t{7})});
    EXPECT_EQ(c.Views(0).Count("rpc 500 RPCAll from 1 [int:7]"), 1u);  // at once
    // This target waits for the server even on the sender, so its call takes its place in the
    // relayed order. No frame has run yet, hence the zero below.
    c.Client(0).Rpc(500, "RPCVia", RpcTarget::AllViaServer, {});
    EXPECT_EQ(c.Views(0).Count("rpc 500 RPCVia from 1 []"), 0u);  // not yet
    c.RunFrames(3);
    EXPECT_EQ(c.Views(0).Count("rpc 500 RPCVia from 1 []"), 1u);       // on the echo, once
    // The sender has already run this call itself, so an echo from the server would raise the
    // count to 2.
    EXPECT_EQ(c.Views(0).Count("rpc 500 RPCAll from 1 [int:7]"), 1u);  // not a second time
    EXPECT_EQ(c.Views(1).Count("rpc 500 RPCAll from 1 [int:7]"), 1u);
    EXPECT_EQ(c.Views(1).Count("rpc 500 RPCVia from 1 []"), 1u);
    c.Client(1).Rpc(500, "RPCOthers", RpcTarget::Others, {});
    c.RunFrames(3);
    EXPECT_EQ(c.Views(0).Count("rpc 500 RPCOthers from 2 []"), 1u);
    EXPECT_EQ(c.Views(1).Count("rpc 500 RPCOthers from 2 []"), 0u);
}

TEST(RealtimeRelay, MasterClientTarget) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    c.Views(0).sceneViews = {5};
    c.Views(1).sceneViews = {5};
    // The master calling itself runs at once and sends nothing.
    c.Client(0).Rpc(5, "RPCRandomItem", RpcTarget::MasterClient,
                    {Value(engine::Vector3{1, 2, 3}), Value(int32_t{2})});
    EXPECT_EQ(c.Views(0).Count("rpc 5 RPCRandomItem from 1 [vec3:(1,2,3),int:2]"), 1u);
    // The frames give a relayed copy time to arrive. The unchanged count and the other client's
    // empty log show that none was sent.
    c.RunFrames(3);
    EXPECT_EQ(c.Views(0).Count("rpc 5 RPCRandomItem from 1 [vec3:(1,2,3),int:2]"), 1u);
    EXPECT_TRUE(c.Views(1).log.empty());
    // Another member's call reaches the master only.
    c.Client(1).Rpc(5, "RPCRandomItem", RpcTarget::MasterClient,
                    {Value(engine::Vector3{}), Value(int32_t{1})});
    // The caller is not the master, so it does not run its own call, neither now nor after the
    // relay.
    EXPECT_TRUE(c.Views(1).log.empty());
    c.RunFrames(3);
    EXPECT_EQ(c.Views(0).Count("rpc 5 RPCRandomItem from 2 [vec3:(0,0,0),int:1]"), 1u);
    EXPECT_TRUE(c.Views(1).log.empty());
}

TEST(RealtimeRelay, UnknownViewIsDroppedAndLogged) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    // No client has a view 777. The call has no target and must end in one log line.
    c.Client(0).Rpc(777, "RPCDead", RpcTarget::Others, {});
    c.RunFrames(3);
    EXPECT_EQ(c.LogCount("remote call 'RPCDead' for unknown view 777 dropped"), 1u);
}

TEST(RealtimeRelay, InstantiateDestroyAndOwnerLeaving) {
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    // This client is actor 2 and the object is its first, which gives the id 2001. Ids come from
    // the creator's own range, so two clients can create objects without asking each other.
    int32_t hero = c.Client(1).Instantiate("Hero", {1, 0, 2}, {}, false, {Value(int32_t{4})});
    EXPECT_EQ(hero, 2001);
    EXPECT_EQ(c.Views(1).views.count(hero), 1u);  // the local object exists at once
    // The room object takes its id from the master's range, 1001, although its owner is 0. Owner
    // and id range are therefore separate facts.
    EXPECT_EQ(c.Client(0).Instantiate("Pickup", {}, {}, true), 1001);
    // Zero is the result of a refused request, so it cannot serve as a view id.
    EXPECT_EQ(c.Client(1).Instantiate("Pickup", {}, {}, true), 0);  // not master
    c.RunFrames(3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.Views(i).views.count(2001), 1u) << i;
        EXPECT_EQ(c.Views(i).views.count(1001), 1u) << i;
    }
    EXPECT_EQ(c.Views(2).views.at(2001).data.owner, 2);
    EXPECT_EQ(c.Views(2).views.at(2001).data.creator, 2);
    EXPECT_EQ(c.Views(2).views.at(2001).data.position, (engine::Vector3{1, 0, 2}));
    EXPECT_EQ(c.Views(2).views.at(1001).data.owner, 0);
    // IsMine takes an owner's actor number, not a view id. Client 1 is actor 2 here.
    EXPECT_TRUE(c.Client(1).IsMine(2));
    EXPECT_FALSE(c.Client(2).IsMine(2));
    // Neither owner nor master may not destroy.
    EXPECT_FALSE(c.Client(2).Destroy(2001));
    // The owner leaves: its hero goes everywhere, the room object stays.
    ASSERT_TRUE(c.LeaveRoom(1));
    c.RunFrames(3);
    EXPECT_EQ(c.Views(0).views.count(2001), 0u);
    EXPECT_EQ(c.Views(2).views.count(2001), 0u);
    EXPECT_EQ(c.Views(2).views.count(1001), 1u);
    EXPECT_EQ(c.Views(1).views.size(), 0u);  // the leaver cleared its room
    // The master destroys the room object.
    EXPECT_TRUE(c.Client(0).Destroy(1001));
    // The destroying client drops the object at once; the others do so after the relay.
    EXPECT_EQ(c.Views(0).views.count(1001), 0u);
    c.RunFrames(3);
    EXPECT_EQ(c.Views(2).views.count(1001), 0u);
    // Creation entries are kept for late joiners. With the hero removed by its owner's leaving and
    // the pickup destroyed, none may remain.
    EXPECT_EQ(c.Server().CachedEntries("r"), 0u);
}

TEST(RealtimeRelay, RoomObjectsChangeControllerWithTheMaster) {
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    int32_t monster = c.Client(0).Instantiate("Monster", {}, {}, true);
    c.RunFrames(3);
    // The result is optional: it is empty for a view that does not exist, while 0 is a real answer
    // meaning that the room owns it.
    auto owner = c.Client(1).ViewOwner(monster);
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(*owner, 0);
    // Owner 0 resolves to the current master, so the same call gives a different answer after the
    // master changes, without touching the object.
    EXPECT_TRUE(c.Client(0).IsMine(0));
    EXPECT_FALSE(c.Client(1).IsMine(0));
    ASSERT_TRUE(c.LeaveRoom(0));
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(1).IsMasterClient(); }));
    EXPECT_TRUE(c.Client(1).IsMine(*c.Client(1).ViewOwner(monster)));
    // A third client that gained no role itself must agree that control has passed to actor 2.
    EXPECT_EQ(c.Client(2).ControllerOf(0), 2);
    EXPECT_EQ(c.Views(2).views.count(monster), 1u);  // the room object outlives its creator
    // The new controller streams its state and may destroy it; the old rule no longer applies.
    StateStream s;
    s.Send(Value(int32_t{50}));
    EXPECT_TRUE(c.Client(1).SendState(monster, s.Encode()));
    c.RunFrames(3);
    ASSERT_EQ(c.Views(2).states.size(), 1u);
    EXPECT_EQ(c.Views(2).states[0].first, monster);
    // The server has to follow the change of master too. If it still applied the old one, this
    // stream would be counted as unauthorised.
    EXPECT_EQ(c.Server().Stats().unauthorised, 0u);
    EXPECT_TRUE(c.Client(1).Destroy(monster));
    c.RunFrames(3);
    EXPECT_EQ(c.Views(2).views.count(monster), 0u);
}

TEST(RealtimeRelay, LateJoinerGetsLiveObjectsAndBufferedCallsNotDestroyedSceneObjects) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    c.Views(0).sceneViews = {10, 11, 12};
    c.Views(1).sceneViews = {10, 11, 12};
    // This pet is destroyed before the late join, yet a buffered call is made on it below. It
    // tests that stored calls disappear together with their object.
    int32_t gone = c.Client(1).Instantiate("Pet", {}, {}, false);
    int32_t hero = c.Client(1).Instantiate("Hero", {}, {}, false);
    int32_t pickup = c.Client(0).Instantiate("Pickup", {}, {}, true);
    c.Client(0).Rpc(11, "RPCLevelFinished", RpcTarget::AllBufferedViaServer, {Value(true)});
    c.Client(1).Rpc(hero, "RPCLevel", RpcTarget::OthersBuffered, {Value(int32_t{3})});
    c.Client(1).Rpc(gone, "RPCEmo", RpcTarget::AllBuffered, {Value(int32_t{1}), Value(int32_t{2})});
    c.Client(0).Rpc(12, "RPCRandomBombardment", RpcTarget::AllViaServer, {});  // not buffered
    c.RunFrames(3);
    // The object came with the scene, so there is no creation entry to delete. Its removal must be
    // remembered, because a joiner loads the scene with view 10 still in it.
    EXPECT_TRUE(c.Client(0).Destroy(10));  // a scene object (section) removed by the master
    EXPECT_TRUE(c.Client(1).Destroy(gone));
    c.RunFrames(3);
    EXPECT_EQ(c.Views(1).sceneViews.count(10), 0u);

    size_t k = c.AddClient();
    c.Views(k).sceneViews = {10, 11, 12};  // the scene was loaded before the join
    ASSERT_TRUE(c.Connect(k));
    ASSERT_TRUE(c.JoinRoom(k, "r"));
    c.RunFrames(2);
    auto& v = c.Views(k);
    // The joiner started with view 10 in place, so its absence shows that the removal was sent and
    // applied.
    EXPECT_EQ(v.sceneViews.count(10), 0u);  // destroyed scene object removed
    EXPECT_EQ(v.views.count(hero), 1u);
    EXPECT_EQ(v.views.count(pickup), 1u);
    EXPECT_EQ(v.views.count(gone), 0u);
    EXPECT_EQ(v.Count("rpc 11 RPCLevelFinished from 1 [bool:true]"), 1u);
    EXPECT_EQ(v.Count("rpc " + std::to_string(hero) + " RPCLevel from 2 [int:3]"), 1u);
    // Replaying this call would address a view that the joiner was never given.
    EXPECT_EQ(v.Count("rpc " + std::to_string(gone) + " RPCEmo from 2 [int:1,int:2]"), 0u);
    EXPECT_EQ(v.Count("rpc 12 RPCRandomBombardment from 1 []"), 0u);
    EXPECT_TRUE(c.Client(k).IsSceneViewDestroyed(10));
    // Being marked as destroyed also means that the view has no owner to look up.
    EXPECT_FALSE(c.Client(k).ViewOwner(10).has_value());
    // Objects arrive before the calls on them, in the order made.
    auto pos = [&](const std::string& e) { return std::find(v.log.begin(), v.log.end(), e) - v.log.begin(); };
    // pos returns the log's length for a missing entry, so a lost instantiate would fail this
    // comparison instead of passing unnoticed.
    EXPECT_LT(pos("instantiate " + std::to_string(hero) + " Hero owner 2"),
              pos("rpc " + std::to_string(hero) + " RPCLevel from 2 [int:3]"));
    // The old members did not get the buffered calls a second time.
    EXPECT_EQ(c.Views(0).Count("rpc 11 RPCLevelFinished from 1 [bool:true]"), 1u);
}

TEST(RealtimeRelay, BufferedCallsReplayedExactlyOnceToARejoiningMember) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    RoomOptions o = Four();
    o.playerTtlMs = -1;
    ASSERT_TRUE(c.AllInRoom("r", o));
    c.Views(0).sceneViews = {7};
    c.Views(1).sceneViews = {7};
    c.Client(0).Rpc(7, "RPCProgress", RpcTarget::AllBuffered, {Value(int32_t{1})});
    c.RunFrames(3);
    ASSERT_TRUE(c.LeaveRoom(1, true));
    ASSERT_TRUE(c.JoinRoom(1, "r"));
    c.RunFrames(3);
    // The log keeps entries from before the leave, so the count covers both stays. One would mean
    // that the replay was missed, and three that it ran twice.
    EXPECT_EQ(c.Views(1).Count("rpc 7 RPCProgress from 1 [int:1]"), 2u);  // once live, once on rejoin
    EXPECT_EQ(c.Views(0).Count("rpc 7 RPCProgress from 1 [int:1]"), 1u);
}

TEST(RealtimeRelay, PausedQueueHoldsAndReleasesInOrder) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    c.Views(1).sceneViews = {3};
    c.Client(1).PauseIncoming(true);
    // Events recorded up to here are dropped, so an empty list later means that the pause really
    // held everything back.
    c.Events(1).Clear();
    c.Client(0).SetRoomProperties({{"a", Value(int32_t{1})}});
    c.Client(0).Rpc(3, "One", RpcTarget::Others, {});
    c.Client(0).SetRoomProperties({{"a", Value(int32_t{2})}});
    c.Client(0).Rpc(3, "Two", RpcTarget::Others, {});
    c.RunFrames(5);
    EXPECT_TRUE(c.Events(1).events.empty());
    EXPECT_TRUE(c.Views(1).log.empty());
    // Two property writes and two calls: each waits as its own entry, and the second write to "a"
    // does not replace the first.
    EXPECT_EQ(c.Client(1).QueuedIncoming(), 4u);
    EXPECT_EQ(c.Client(1).CurrentRoom()->properties.count("a"), 0u);
    EXPECT_EQ(c.Client(1).State(), ClientState::Joined);  // pings still flow: no timeout
    c.RunFrames(600);                                     // 12 s of virtual time, longer than the timeout
    EXPECT_EQ(c.Client(1).State(), ClientState::Joined);
    c.Client(1).PauseIncoming(false);
    c.Client(1).PauseIncoming(false);  // resuming when not paused does nothing
    // One frame after resuming is enough to deliver all four queued messages.
    c.Frame();
    EXPECT_EQ(c.Events(1).events, (std::vector<std::string>{"RoomProps a=int:1", "RoomProps a=int:2"}));
    EXPECT_EQ(c.Views(1).log, (std::vector<std::string>{"rpc 3 One from 1 []", "rpc 3 Two from 1 []"}));
}

namespace {
// The handler records each operation with its context, then answers on the connection it came
// from. The tests can thus check both what the server passed on and what the client got back.
struct FakeGameServer : tumbleroo::server::realtime::GameServerHandler {
    std::vector<std::pair<uint8_t, ParamTable>> seen;
    std::vector<tumbleroo::server::realtime::OperationContext> who;
    void OnOperation(tumbleroo::server::realtime::RealtimeServer& s, const tumbleroo::server::realtime::OperationContext& ctx,
                     uint8_t code, const ParamTable& params) override {
        seen.emplace_back(code, params);
        who.push_back(ctx);
        OperationResponse r;
        r.code = code;
        // Code 2 stands in for a failed request, so one handler can show a successful and an
        // unsuccessful answer.
        r.returnCode = code == 2 ? 1 : 0;
        r.debugMessage = code == 2 ? "wrong password" : "";
        r.parameters[1] = Value(Bytes{0x0a, 0x01, 0x41});
        s.SendOperationResponse(ctx.connection, r);
        // A second message that answers no request. It is sent after the reply to code 5, so it
        // must also arrive after it.
        if (code == 5) {
            OperationResponse push;
            push.code = 23;
            s.SendOperationResponse(ctx.connection, push);
        }
    }
};
}  // namespace

TEST(RealtimeRelay, CustomOperationRoundTripWithAFakeGameServer) {
    NetCluster c(2);
    FakeGameServer gs;
    c.Server().SetGameServerHandler(&gs);
    ASSERT_TRUE(c.ConnectAll());
    // The client refuses this code itself. Nothing is sent, which is why the handler sees only the
    // two operations below.
    EXPECT_FALSE(c.Client(0).OpCustom(226, {}));  // the client's own code
    ASSERT_TRUE(c.Client(0).OpCustom(5, {{0, Value("")}, {1, Value(Bytes{1, 2})}}));
    ASSERT_TRUE(c.Client(0).OpCustom(2, {{0, Value("acct")}}));
    c.RunFrames(4);
    ASSERT_EQ(gs.seen.size(), 2u);
    EXPECT_EQ(gs.seen[0].first, 5);
    EXPECT_EQ(gs.seen[0].second.at(1), Value(Bytes{1, 2}));
    EXPECT_EQ(gs.who[0].userId, "user-0");
    auto& r = c.Events(0).responses;
    // Two requests give three messages: the reply to 5, the push 23 and the reply to 2, in that
    // order.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].code, 5);
    EXPECT_EQ(r[0].parameters.at(1), Value(Bytes{0x0a, 0x01, 0x41}));
    EXPECT_EQ(r[1].code, 23);  // the push
    EXPECT_EQ(r[2].code, 2);
    EXPECT_EQ(r[2].returnCode, 1);
    EXPECT_EQ(r[2].debugMessage, "wrong password");
    EXPECT_TRUE(c.Events(1).responses.empty());  // to that connection only
    EXPECT_EQ(r[0].ToString(), "OperationResponse 5: ReturnCode: 0.");
}

TEST(RealtimeRelay, ResponsesWhileDisconnectingAreDropped) {
    tumbleroo::test::ClusterOptions o;
    // The delay of one frame leaves the answer in transit when Disconnect is called, which is the
    // situation under test.
    o.latencyFrames = 1;
    NetCluster c(1, o);
    FakeGameServer gs;
    c.Server().SetGameServerHandler(&gs);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.Client(0).OpCustom(5, {}));
    c.Frame();  // the server answers this frame; the answer waits in the transport
    c.Client(0).Disconnect();
    EXPECT_EQ(c.Client(0).State(), ClientState::Disconnecting);
    c.RunFrames(3);
    EXPECT_EQ(c.Client(0).State(), ClientState::Disconnected);
    // The answer had been sent and had time to arrive, but a client that is disconnecting must not
    // hand it to its listener.
    EXPECT_TRUE(c.Events(0).responses.empty());
    EXPECT_TRUE(c.Events(0).Has("Disconnected DisconnectByClient"));
}

TEST(RealtimeRelay, NoGameServerAnswersWithAnError) {
    NetCluster c(1);
    ASSERT_TRUE(c.ConnectAll());
    // No handler was set on this server. The client still gets one response, carrying an error
    // code, so a caller waiting for it is not left hanging.
    c.Client(0).OpCustom(13, {});
    c.RunFrames(3);
    ASSERT_EQ(c.Events(0).responses.size(), 1u);
    EXPECT_EQ(c.Events(0).responses[0].returnCode, ErrorCode::OperationInvalid);
}

TEST(RealtimeRelay, EventsToReceivers) {
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    c.Client(1).RaiseEvent(9, {Value(int32_t{1})}, EventReceivers::MasterClient);
    // With All, the sender also gets its own event from the server, so the final loop includes
    // client 2.
    c.Client(2).RaiseEvent(8, {}, EventReceivers::All);
    c.RunFrames(3);
    EXPECT_TRUE(c.Events(0).Has("Event 9 from 2 [int:1]"));
    // Client 2 is neither the sender nor the master, so it must not see an event meant for the
    // master.
    EXPECT_FALSE(c.Events(2).Has("Event 9 from 2 [int:1]"));
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(c.Events(i).Has("Event 8 from 3 []")) << i;
}

TEST(RealtimeRelay, StateStreamOnlyFromTheController) {
    NetCluster c(3);
    ASSERT_TRUE(c.ConnectAll());
    ASSERT_TRUE(c.AllInRoom("r", Four()));
    int32_t hero = c.Client(1).Instantiate("Hero", {}, {}, false);
    c.RunFrames(3);
    StateStream s;
    s.Send(Value(engine::Vector3{1, 2, 3}));
    s.Send(Value(int32_t{80}));
    // Both clients send the same bytes, so only the sender's right to the view can decide which
    // stream is relayed.
    c.Client(1).SendState(hero, s.Encode());
    c.Client(2).SendState(hero, s.Encode());  // not its view: refused by the server
    c.RunFrames(3);
    // One stream and not two: the one from the owner was passed on, the other was stopped at the
    // server.
    ASSERT_EQ(c.Views(0).states.size(), 1u);
    ASSERT_EQ(c.Views(2).states.size(), 1u);
    EXPECT_TRUE(c.Views(1).states.empty());  // not back to the writer
    StateStream in(c.Views(0).states[0].second);
    engine::Vector3 p;
    int32_t hp = 0;
    // Values carry no names, so they must be read in the order in which they were written: the
    // vector, then the number.
    EXPECT_TRUE(in.Receive(p));
    EXPECT_TRUE(in.Receive(hp));
    EXPECT_EQ(hp, 80);
    EXPECT_EQ(c.Server().Stats().unauthorised, 1u);
}

TEST(RealtimeRelay, ServerTimeIsSharedAndPingMeasured) {
    NetCluster c(2);
    ASSERT_TRUE(c.ConnectAll());
    // 100 frames of 20 ms give the clients two seconds to exchange pings and settle their clock
    // estimate.
    c.RunFrames(100);
    uint32_t st = c.Server().ServerTime();
    for (size_t i = 0; i < 2; ++i) {
        // The widening to a signed 64-bit value comes before the subtraction, so a client slightly
        // behind gives a small negative number: 100 minus 120 is -20, not a huge unsigned value.
        int64_t diff = static_cast<int64_t>(c.Client(i).ServerTimestamp()) - st;
        EXPECT_LE(std::abs(diff), 40) << i;
        EXPECT_GE(c.Client(i).Ping(), 0);
        EXPECT_LE(c.Client(i).Ping(), 100);
    }
}
