// A networked object made from its template knows its owner, creator, instantiation data and view
// id before its components wake, on the client that made it and on every other: a component can
// decide in Awake what it is from who owns it.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/net/NetworkView.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/WorldCluster.h"

using namespace engine;
using namespace engine::net;
using tumbleroo::test::TempDir;
using tumbleroo::test::WorldCluster;

namespace {

// What the view said when this component woke.
class OwnerProbe : public Behaviour {
public:
    // The starting values differ from what the tests expect: -1 is no actor, whereas an owner of 0
    // is a real answer and means the room. A probe that never woke therefore cannot pass for one
    // that did.
    bool mine = false;
    int32_t owner = -1, creator = -1, viewId = -1;
    std::vector<Value> data;
    // Copies the answers instead of keeping the view, so the tests see what was known at this
    // moment and not what became true later.
    void Awake() override {
        auto* view = GetComponent<NetworkView>();
        ASSERT_NE(view, nullptr);
        mine = view->isMine();
        owner = view->ownerActorNr();
        creator = view->creatorActorNr();
        viewId = view->viewID();
        data = view->instantiationData();
    }
};
// Registers the type under the name the template uses, so that loading the template can create it.
const auto kProbeReg = Reflect<OwnerProbe>("OwnerProbe").Base<Behaviour>();

// The probe comes before the view, so it wakes first.
constexpr const char* kTemplate = R"({"name": "Hero", "components": [
    {"type": "OwnerProbe"}, {"type": "NetworkView"}]})";

}  // namespace

TEST(NetOwnership, TheOwnerIsKnownInAwakeOnTheCallerAndTheReceivers) {
    TempDir content;
    content.Write("resources/Hero.prefab.json", kTemplate);
    WorldCluster c(3);
    // Every client has its own world with its own Resources, so the template has to be mounted in
    // each of them before anyone instantiates it.
    for (size_t i = 0; i < c.Size(); ++i) c.In(i, [&] { c.World(i).Get<Resources>().Mount(content.Path()); });
    ASSERT_TRUE(c.AllInRoom("r"));

    // Clients are numbered from 0 and actors from 1, so client 1 is actor 2, the owner expected
    // below on all three machines.
    GameObject* made = c.In(
        1, [&] { return c.Net(1).Instantiate("Hero", {}, Quaternion::Identity(), {Value(int32_t{7})}); });
    ASSERT_NE(made, nullptr);
    const auto* probe = made->GetComponent<OwnerProbe>();
    EXPECT_TRUE(probe->mine);
    EXPECT_EQ(probe->owner, 2);
    EXPECT_EQ(probe->creator, 2);
    const int32_t id = made->GetComponent<NetworkView>()->viewID();
    EXPECT_EQ(probe->viewId, id);
    ASSERT_EQ(probe->data.size(), 1u);

    // The other two clients make their copies when the message reaches them, hence the wait for
    // the view. Owner, creator, id and data have to match the caller's; only mine differs.
    for (size_t other : {0u, 2u}) {
        ASSERT_TRUE(c.RunUntil([&] { return c.Net(other).FindView(id) != nullptr; }));
        const auto* remote = c.Net(other).FindView(id)->gameObject().GetComponent<OwnerProbe>();
        EXPECT_FALSE(remote->mine);
        EXPECT_EQ(remote->owner, 2);
        EXPECT_EQ(remote->creator, 2);
        EXPECT_EQ(remote->viewId, id);
        EXPECT_EQ(remote->data.size(), 1u);
    }
}

TEST(NetOwnership, ARoomObjectWakesOwnedByTheRoom) {
    TempDir content;
    content.Write("resources/Hero.prefab.json", kTemplate);
    WorldCluster c(2);
    for (size_t i = 0; i < c.Size(); ++i) c.In(i, [&] { c.World(i).Get<Resources>().Mount(content.Path()); });
    ASSERT_TRUE(c.AllInRoom("r"));

    // Client 0 is the master. The object belongs to the room, owner 0, yet counts as the master's
    // own because the master controls it.
    GameObject* made =
        c.In(0, [&] { return c.Net(0).InstantiateRoomObject("Hero", {}, Quaternion::Identity()); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<OwnerProbe>()->owner, 0);
    EXPECT_TRUE(made->GetComponent<OwnerProbe>()->mine) << "the master controls the room's objects";
    const int32_t id = made->GetComponent<NetworkView>()->viewID();
    // The other client sees the same owner 0, but it is not the master, so its copy is not its
    // own.
    ASSERT_TRUE(c.RunUntil([&] { return c.Net(1).FindView(id) != nullptr; }));
    const auto* remote = c.Net(1).FindView(id)->gameObject().GetComponent<OwnerProbe>();
    EXPECT_EQ(remote->owner, 0);
    EXPECT_FALSE(remote->mine);
    EXPECT_EQ(remote->viewId, id);
}
