// The world integration: NetworkService in the frame loop, NetworkView, calls by method name through
// the reflection registry, state streams and the transform sync, over a cluster of client worlds.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/net/NetworkView.h"
#include "tests/support/net/RawRealtimeService.h"
#include "tests/support/net/WorldCluster.h"

using namespace engine;
using namespace engine::net;
using tumbleroo::test::RawRealtimeService;
using tumbleroo::test::WorldCluster;

namespace {

// A unit-like receiver with typed handlers; the last one also learns its caller.
class NetProbe : public Behaviour, public INetworkObserved {
public:
    // Each handler appends one text line, so a test can check with a single comparison which
    // handlers ran, in what order and with which arguments.
    std::vector<std::string> calls;
    // The starting 100 marks a copy that no stream has touched. The tests send 42 or 7 and look
    // for a change from it.
    int hp = 100;
    void RPCHurt(int id, int damage) {
        calls.push_back("hurt " + std::to_string(id) + " " + std::to_string(damage));
    }
    // Callers pass two arguments, and the trailing sender is filled in on the receiving side. The
    // position is accepted but not noted, so the tests see only count and sender.
    void RPCRandomItem(Vector3 p, int count, int sender) {
        calls.push_back("item " + std::to_string(count) + " from " + std::to_string(sender));
    }
    void RPCProgress(int v) { calls.push_back("progress " + std::to_string(v)); }
    // One method serves both directions, so values must be read in the order they were written.
    // The explicit int32_t fixes the type on the wire, and the hand-built record in the last test
    // starts with the same type.
    void OnSerializeView(StateStream& s, const NetworkMessageInfo&) override {
        if (s.IsWriting())
            s.Send(Value(int32_t{hp}));
        else
            s.Receive(hp);
    }
};
// Calls arrive as a method name, so a handler has to be listed here under that exact string to be
// reachable. The constant is initialised with the other globals, before a test body runs.
const auto kProbeReg = Reflect<NetProbe>("NetProbe")
                           .Base<Behaviour>()
                           .Method("RPCHurt", &NetProbe::RPCHurt)
                           .Method("RPCRandomItem", &NetProbe::RPCRandomItem)
                           .Method("RPCProgress", &NetProbe::RPCProgress);

// The order of the AddObserved calls is part of the stream format: the probe's hp comes first in a
// state record, then the values of the transform sync. Swapping them would break the record packed
// by hand in the last test.
GameObject* MakeUnit(const std::string& name, Vector3 p, Quaternion r) {
    GameObject& go = GameObject::Create(name);
    go.transform().position(p);
    go.transform().rotation(r);
    auto& probe = go.AddComponent<NetProbe>();
    auto& sync = go.AddComponent<NetworkTransformSync>();
    auto& view = go.AddComponent<NetworkView>();
    view.AddObserved(probe);
    view.AddObserved(sync);
    return &go;
}

// Every world needs its own hook, because a remote Instantiate carries only a template name and
// the receiving world builds the object itself. A name other than the two known ones yields null.
// The tests call this before joining the room, so no instantiate message can arrive without a
// hook.
void UseFactory(WorldCluster& c) {
    for (size_t i = 0; i < c.Size(); ++i)
        c.In(i, [&] {
            c.Net(i).SetInstantiateHook([](const std::string& name, Vector3 p, Quaternion r) {
                return name == "Hero" || name == "Monster" ? MakeUnit(name, p, r) : nullptr;
            });
        });
}

// Gives null while this world has no view of that number. Callers that dereference the result
// directly must first have waited for the view to appear.
NetProbe* ProbeOf(NetworkService& net, int32_t viewId) {
    NetworkView* v = net.FindView(viewId);
    return v ? v->gameObject().GetComponent<NetProbe>() : nullptr;
}

NetProbe* ProbeOf(WorldCluster& c, size_t i, int32_t viewId) {
    return ProbeOf(c.Net(i), viewId);
}

}  // namespace

// World 1 owns the object and world 0 watches it. World indexes start at 0 and actor numbers at 1,
// so world 1 plays as actor 2.
TEST(NetWorld, InstantiateCallsAndDestroyAcrossWorlds) {
    WorldCluster c(2);
    UseFactory(c);
    ASSERT_TRUE(c.AllInRoom("r"));
    GameObject* hero = c.In(1, [&] {
        return c.Net(1).Instantiate("Hero", {1, 0, 1}, Quaternion::Identity());
    });
    ASSERT_NE(hero, nullptr);
    int32_t id = hero->GetComponent<NetworkView>()->viewID();
    // The first object made by actor 2 gets 2001. The log line checked further down contains the
    // same number.
    EXPECT_EQ(id, 2001);
    EXPECT_TRUE(hero->GetComponent<NetworkView>()->isMine());
    // The other world builds its copy only once the message has been delivered, so the frames must
    // run before the view is looked up and dereferenced.
    ASSERT_TRUE(c.RunUntil([&] { return c.Net(0).FindView(id) != nullptr; }));
    NetworkView* remote = c.Net(0).FindView(id);
    EXPECT_FALSE(remote->isMine());
    EXPECT_EQ(remote->ownerActorNr(), 2);
    EXPECT_EQ(remote->gameObject().transform().position(), (Vector3{1, 0, 1}));

    // A call by method name, typed arguments, to All: runs on the sender inside the call.
    c.In(1, [&] {
        return hero->GetComponent<NetworkView>()->RPC("RPCHurt", RpcTarget::All, {Variant(7), Variant(30)});
    });
    // No frame has run since the call, so this entry can only come from the local execution.
    EXPECT_EQ(hero->GetComponent<NetProbe>()->calls, (std::vector<std::string>{"hurt 7 30"}));
    ASSERT_TRUE(c.RunUntil([&] { return !ProbeOf(c, 0, id)->calls.empty(); }));
    EXPECT_EQ(ProbeOf(c, 0, id)->calls, (std::vector<std::string>{"hurt 7 30"}));

    // The handler with one parameter more gets the sender's actor number.
    c.In(1, [&] {
        // The handler has three parameters and gets two arguments. The note ends in "from 2", the
        // sender's actor number, not its world index 1. The master here is world 0.
        return hero->GetComponent<NetworkView>()->RPC("RPCRandomItem", RpcTarget::MasterClient,
                                                      {Variant(Vector3{}), Variant(2)});
    });
    ASSERT_TRUE(c.RunUntil([&] { return ProbeOf(c, 0, id)->calls.size() == 2; }));
    EXPECT_EQ(ProbeOf(c, 0, id)->calls.back(), "item 2 from 2");

    // Wrong argument types are dropped and logged on the receiver, never crash it.
    c.In(1, [&] {
        return hero->GetComponent<NetworkView>()->RPC("RPCHurt", RpcTarget::Others,
                                                      {Variant("x"), Variant(1)});
    });
    // There is no event to wait for when a call is dropped, so a fixed number of frames gives the
    // message time to arrive before the unchanged count is checked. The count stays at 2: one hurt
    // and one item.
    c.RunFrames(5);
    EXPECT_EQ(ProbeOf(c, 0, id)->calls.size(), 2u);
    EXPECT_TRUE(c.World(0).LogContains("remote call 'RPCHurt' on view 2001 dropped"));

    // Network destroy by the owner removes the object in both worlds.
    EXPECT_TRUE(c.In(1, [&] { return c.Net(1).Destroy(*hero); }));
    ASSERT_TRUE(c.RunUntil([&] { return c.Net(0).FindView(id) == nullptr; }));
    EXPECT_EQ(c.Net(1).FindView(id), nullptr);
}

// No instantiate hook is needed here. Each world creates its own window and gives it the same
// number 500, and that number alone ties the two copies together when a call arrives.
TEST(NetWorld, FixedSceneViewIdsAndCallsViaServer) {
    WorldCluster c(2);
    ASSERT_TRUE(c.AllInRoom("r"));
    NetProbe* probes[2];
    for (size_t i = 0; i < 2; ++i)
        probes[i] = c.In(i, [&] {
            GameObject& win = GameObject::Create("FightMainWnd");
            auto* p = &win.AddComponent<NetProbe>();
            win.AddComponent<NetworkView>().viewID(500);
            return p;
        });
    c.In(0,
         [&] { return c.Net(0).FindView(500)->RPC("RPCProgress", RpcTarget::AllViaServer, {Variant(3)}); });
    // Checked before a frame runs: unlike All, AllViaServer does not run on the sender inside the
    // call.
    EXPECT_TRUE(probes[0]->calls.empty());  // only when the service echoes it
    ASSERT_TRUE(c.RunUntil([&] { return probes[0]->calls.size() == 1 && probes[1]->calls.size() == 1; }));
    EXPECT_TRUE(c.Net(1).FindView(500)->isSceneView());
    EXPECT_FALSE(c.Net(1).FindView(500)->isMine());
    EXPECT_TRUE(c.Net(0).FindView(500)->isMine());  // the master controls scene views
    // A call for a view this world lacks is dropped and logged.
    c.In(0, [&] {
        // Only world 0 creates a view 42, so the call leaves a world that knows the number and
        // reaches one that does not.
        GameObject& lonely = GameObject::Create("Only0");
        lonely.AddComponent<NetworkView>().viewID(42);
        return c.Net(0).FindView(42)->RPC("RPCProgress", RpcTarget::Others, {Variant(1)});
    });
    c.RunFrames(10);
    EXPECT_TRUE(c.World(1).LogContains("unknown view 42"));
}

TEST(NetWorld, StateStreamAndTransformSync) {
    WorldCluster c(2);
    UseFactory(c);
    ASSERT_TRUE(c.AllInRoom("r"));
    GameObject* hero = c.In(1, [&] {
        return c.Net(1).Instantiate("Hero", {0, 0, 0}, Quaternion::Identity());
    });
    int32_t id = hero->GetComponent<NetworkView>()->viewID();
    ASSERT_TRUE(c.RunUntil([&] { return c.Net(0).FindView(id) != nullptr; }));
    // Changed only after the remote copy exists, so the new hp and position must reach it through
    // the state stream and not through the instantiate message.
    hero->GetComponent<NetProbe>()->hp = 42;
    hero->transform().position({10, 0, 0});
    ASSERT_TRUE(c.RunUntil([&] { return ProbeOf(c, 0, id)->hp == 42; }, 100));
    Transform& remote = c.Net(0).FindView(id)->gameObject().transform();
    // Moves smoothly: part of the way after one frame, all of it within a serialisation period.
    ASSERT_TRUE(c.RunUntil([&] { return remote.position().x > 0; }, 20));
    // Sampled at the first sign of movement. A value above 0 and below 10 shows that the copy
    // glides to the target; a jump would give 10 at once.
    float first = remote.position().x;
    EXPECT_LT(first, 10.f);
    ASSERT_TRUE(c.RunUntil([&] { return remote.position().x >= 9.999f; }, 30));
    // The owner is not moved by the echo of its own stream.
    EXPECT_EQ(hero->transform().position().x, 10.f);
}

// Covers who may create, control and destroy objects that belong to no player, and what happens to
// them when the master changes.
TEST(NetWorld, RoomObjectsFollowTheMasterAndLateSceneLoadsDropDestroyedViews) {
    WorldCluster c(2);
    UseFactory(c);
    ASSERT_TRUE(c.AllInRoom("r"));
    GameObject* m =
        c.In(0, [&] { return c.Net(0).InstantiateRoomObject("Monster", {}, Quaternion::Identity()); });
    ASSERT_NE(m, nullptr);
    // World 1 is not the master, so its request gives null and creates nothing it could use.
    EXPECT_EQ(c.In(1, [&] { return c.Net(1).InstantiateRoomObject("Monster", {}, Quaternion::Identity()); }),
              nullptr);
    int32_t id = m->GetComponent<NetworkView>()->viewID();
    ASSERT_TRUE(c.RunUntil([&] { return c.Net(1).FindView(id) != nullptr; }));
    // Owner 0 means no player owns the object. Control goes with the master role, which is why
    // isMine is false here and true for the same view after world 0 has left.
    EXPECT_EQ(c.Net(1).FindView(id)->ownerActorNr(), 0);
    EXPECT_FALSE(c.Net(1).FindView(id)->isMine());
    // A scene view destroyed by the master...
    for (size_t i = 0; i < 2; ++i)
        c.In(i, [&] {
            GameObject::Create("Section").AddComponent<NetworkView>().viewID(12);
            return 0;
        });
    EXPECT_TRUE(c.In(0, [&] { return c.Net(0).Destroy(*c.Net(0).FindView(12)); }));
    ASSERT_TRUE(c.RunUntil([&] { return c.Net(1).FindView(12) == nullptr; }));
    // ...is removed at once from a scene that loads it later.
    GameObject* again = c.In(1, [&] {
        GameObject& go = GameObject::Create("Section");
        go.AddComponent<NetworkView>().viewID(12);
        return &go;
    });
    // No frame runs between setting the id and this check, so the object is already marked for
    // destruction when the viewID call returns.
    EXPECT_TRUE(again->IsDestroying());
    // The master leaves: world 1 controls the room object.
    c.Client(0).LeaveRoom();
    // The new master is known only after messages have gone round, so isMine must not be checked
    // before this wait ends.
    ASSERT_TRUE(c.RunUntil([&] { return c.Client(1).IsMasterClient(); }));
    EXPECT_TRUE(c.Net(1).FindView(id)->isMine());
    // And the leaver's networked objects are gone from its world.
    c.RunFrames(2);
    EXPECT_EQ(c.Net(0).FindView(id), nullptr);
}

// Needs no connection: the service keeps its table of views by number even in a lone world.
TEST(NetWorld, ANewViewIdReleasesTheOldOne) {
    engine::World world;
    world.CaptureLog(true);
    // GameObject::Create takes no world argument, so the scope must be in place before it is
    // called and must outlive the objects used here.
    engine::World::Scope scope(world);
    auto& net = world.Get<NetworkService>();
    GameObject& go = GameObject::Create("Window");
    auto& view = go.AddComponent<NetworkView>();
    view.viewID(5);
    view.viewID(7);
    EXPECT_EQ(net.FindView(5), nullptr);
    EXPECT_EQ(net.FindView(7), &view);
    world.Destroy(&go);
    // Destroy is followed by a step before the lookup, so the test only requires the number to be
    // free once that step is over.
    world.Step(0.02);
    EXPECT_EQ(net.FindView(7), nullptr);
}

// A state record for a view this world controls is refused even when the service relays one.
TEST(NetWorld, RemoteStateMovesOnlyViewsOthersControl) {
    // The service is driven by hand instead of by a cluster, which lets the test relay a record
    // that an ordinary peer would not send.
    MemoryNetwork network;
    RawRealtimeService service(network, 7101);
    engine::World world;
    world.CaptureLog(true);
    engine::World::Scope scope(world);
    auto& net = world.Get<NetworkService>();
    net.UseTransport(network.Factory());
    net.SetInstantiateHook(MakeUnit);
    // Each round moves the messages, lets the service answer and then steps the world, for at most
    // 50 rounds or one second of game time. If the condition already holds, nothing is stepped. It
    // is evaluated again for the result, so it must have no side effects.
    const auto runUntil = [&](const std::function<bool()>& pred) {
        for (int i = 0; i < 50 && !pred(); ++i) {
            network.Step();
            service.Poll();
            world.Step(0.02);
        }
        return pred();
    };
    ASSERT_TRUE(net.Client().Connect("memory", 7101, "tumbleroo", "1.0"));
    ASSERT_TRUE(runUntil([&] { return service.HasClient(); }));
    service.Welcome();
    service.JoinRoom(1, {2});
    ASSERT_TRUE(runUntil([&] { return net.Client().InRoom(); }));
    GameObject* mine = net.Instantiate("Hero", {}, Quaternion::Identity());
    ASSERT_NE(mine, nullptr);
    const int32_t mineId = mine->GetComponent<NetworkView>()->viewID();
    InstantiateData theirs;
    // Actor 2 exists only as messages from the service, so its object is announced by hand, with
    // an id that matches its owner.
    theirs.viewId = 2001;
    theirs.owner = theirs.creator = 2;
    theirs.templateName = "Hero";
    service.Send(Msg::InstantiateRelay, [&](WireWriter& w) { Write(w, theirs); });
    ASSERT_TRUE(runUntil([&] { return net.FindView(2001) != nullptr; }));

    // The record for this world's own view is sent first. Once view 2001 shows 7, the other record
    // has been sent too, so an hp of 100 there is not just a record still to be sent.
    for (int32_t id : {mineId, 2001}) {
        StateStream record;
        // The values follow the observed order set in MakeUnit: first hp for the probe, then two
        // vectors and a float for the transform sync.
        record.Send(Value(int32_t{7}));
        record.Send(Value(Vector3{}));
        record.Send(Value(Vector3{}));
        record.Send(Value(1.0f));
        service.SendRaw(RawRealtimeService::Packet(Msg::StateRelay,
                                                   [&](WireWriter& w) {
                                                       // The relay starts with the sending actor, then the
                                                       // view id, then the encoded record as one blob.
                                                       w.VarI(2);
                                                       w.VarI(id);
                                                       w.Blob(record.Encode());
                                                   }),
                        Channel::Unreliable);
    }
    ASSERT_TRUE(runUntil([&] { return ProbeOf(net, 2001)->hp == 7; }));
    EXPECT_EQ(ProbeOf(net, mineId)->hp, 100);
}
