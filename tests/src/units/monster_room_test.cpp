// Monsters in a room of three clients: the master client owns them (room objects), runs their
// trees and decides their hits, deaths and drops; the others replay them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ai/bt/BehaviorTree.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "src/units/Monster.h"
#include "src/units/UnitInfo.h"
#include "tests/src/units/MonsterArena.h"
#include "tests/src/units/RoomFixture.h"
#include "tests/support/TempDir.h"

namespace {

// A pickup needs nothing but a NetworkView here: the tests only create it over the network and
// count it by name. The %s stands for that name.
constexpr const char* kPickupTemplate =
    R"({"name": "%s", "components": [{"type": "NetworkView", "fields": {}}]})";

class MonstersInARoom : public tumbleroo::test::RoomFixture {
protected:
    // The pickup files are written first, because each client's resources are then overlaid with
    // their directory. Resources belong to a world, so the overlay and the walled floor are made
    // once per client, inside that client's world.
    MonstersInARoom() : RoomFixture(3) {
        for (const char* name : {"RandomExp_Unit", "RandomHP_Unit"}) {
            std::string text = kPickupTemplate;
            // The 2 is the length of "%s"; the template holds it once, so one replacement is
            // enough.
            text.replace(text.find("%s"), 2, name);
            pickups.Write(std::string("resources/") + name + ".prefab.json", text);
        }
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            cluster.In(i, [&] {
                cluster.World(i).Get<engine::Resources>().Overlay(pickups.Path());
                tumbleroo::test::MakeWalledFloor();
            });
    }

    // A networked object of client `owner` (or of the room when `room`), on every client once
    // this returns.
    int32_t Make(std::size_t owner, const std::string& name, engine::Vector3 at, bool room) {
        // The object is made inside the owner's world and reaches the others through the network.
        // A room object outlives the client that made it, which the hunting test relies on when
        // the first master leaves.
        engine::GameObject* made = cluster.In(owner, [&] {
            auto& net = cluster.Net(owner);
            return room ? net.InstantiateRoomObject(name, at, engine::Quaternion::Identity())
                        : net.Instantiate(name, at, engine::Quaternion::Identity());
        });
        // An ASSERT cannot be used in a function that returns a value, so a failed creation is
        // reported here and goes on with the id 0.
        EXPECT_NE(made, nullptr) << name;
        const int32_t id = made ? made->GetComponent<engine::NetworkView>()->viewID() : 0;
        EXPECT_TRUE(cluster.SeenByAll(id));
        return id;
    }
    // The view must already exist on that client, since the found pointer is used without a check;
    // ids from Make meet this.
    engine::GameObject& ObjectOf(std::size_t client, int32_t id) {
        return cluster.Net(client).FindView(id)->gameObject();
    }
    game::Unit& UnitOf(std::size_t client, int32_t id) {
        return *ObjectOf(client, id).GetComponent<game::UnitInfo>()->Unit;
    }
    game::Monster& MonsterOf(std::size_t client, int32_t id) {
        // A unit of another class makes the reference cast throw std::bad_cast, which fails the
        // test at once.
        return dynamic_cast<game::Monster&>(UnitOf(client, id));
    }
    // Counts root objects by name. An object that is being destroyed can still be among the roots,
    // so it is left out.
    int Pickups(std::size_t client) {
        int count = 0;
        for (engine::GameObject* root : cluster.World(client).RootObjects())
            if (!root->IsDestroying() &&
                (root->name() == "RandomExp_Unit" || root->name() == "RandomHP_Unit"))
                ++count;
        return count;
    }

    tumbleroo::test::TempDir pickups;
};

// Health is followed on all three clients through hits sent from clients 1 and 2, neither of them
// the master, then through the death, its drop and a second death.
TEST_F(MonstersInARoom, HitsGoThroughTheMasterAndADeathDropsAndReachesEveryone) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    const int32_t hero = Make(1, "Hero_1001", {6, 0, 6}, false);
    const int32_t monster = Make(0, "Monster_2001", {-6, 0, 6}, true);
    // A 400 HP row in a room of three: 400 + floor(3 * 400 / 2).
    for (std::size_t i = 0; i < cluster.Size(); ++i) {
        EXPECT_EQ(MonsterOf(i, monster).GetAttrib(game::EPA::HP_MAX), 1000) << i;
        EXPECT_EQ(MonsterOf(i, monster).GetAttrib(game::EPA::HP_CURRENT), 1000) << i;
    }
    // The hero's own client sends the hit, also a dodge of 0, which changes nothing.
    cluster.In(1, [&] { MonsterOf(1, monster).Hurt(&UnitOf(1, hero), 0, game::ECombatResult::DODGE); });
    // Client 2 holds just a copy of client 1's hero, so its 500 must not count. With the 300
    // below, the monster ends at 1000 - 300 = 700; had both counted it would be 200 and the wait
    // would fail.
    cluster.In(2, [&] { MonsterOf(2, monster).Hurt(&UnitOf(2, hero), 500, game::ECombatResult::NORMAL); });
    cluster.In(1, [&] { MonsterOf(1, monster).Hurt(&UnitOf(1, hero), 300, game::ECombatResult::NORMAL); });
    ASSERT_TRUE(cluster.RunUntil([&] {
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            if (MonsterOf(i, monster).GetAttrib(game::EPA::HP_CURRENT) != 700) return false;
        return true;
    }));
    // Each world has its own copy of the hero, so the master's monster must name the master's
    // copy, not the object of the client that sent the hit.
    EXPECT_EQ(MonsterOf(0, monster).AttackerUnit().get(), &UnitOf(0, hero));

    // Takes exactly the 700 left, so the monster dies at 0 without any damage to spare.
    cluster.In(1, [&] { MonsterOf(1, monster).Hurt(&UnitOf(1, hero), 700, game::ECombatResult::CRITICAL); });
    // Death and drop are both waited for: the pickups are networked objects of their own, and
    // client 2 has to receive them besides the news of the death.
    ASSERT_TRUE(cluster.RunUntil([&] {
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            if (!MonsterOf(i, monster).Dead()) return false;
        return Pickups(2) == 3;
    }));
    for (std::size_t i = 0; i < cluster.Size(); ++i) {
        EXPECT_TRUE(ObjectOf(i, monster).GetComponent<engine::CapsuleCollider>()->isTrigger()) << i;
        EXPECT_EQ(Pickups(i), 3) << i;  // KillFraction 300
    }
    EXPECT_TRUE(ObjectOf(0, monster)
                    .GetComponent<engine::Animator>()
                    ->GetCurrentAnimatorStateInfo(0)
                    .IsName("D0000"));
    // A second death changes nothing: no second drop.
    cluster.In(0, [&] { MonsterOf(0, monster).AddHP(-50); });
    // There is no event to wait for when nothing should happen, so ten frames give a wrong second
    // drop the time to reach client 1.
    cluster.RunFrames(10);
    EXPECT_EQ(Pickups(1), 3);
}

// The cap grows with the level: 3 pickups at level 1, 6 at level 2. Asking for 50 at level 1 gives
// 3 and asking for 7 at level 2 gives 6, while 0 and -4 give none.
TEST_F(MonstersInARoom, DropCountsAreCappedAtTheRow) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    struct Case {
        int level;
        int asked;
        int dropped;
    } cases[] = {{1, 3, 3}, {1, 50, 3}, {2, 6, 6}, {2, 7, 6}, {1, 0, 0}, {1, -4, 0}};
    for (const Case& c : cases) {
        const int32_t monster = Make(0, "Monster_2001", {-6, 0, -6}, true);
        // Pickups of earlier cases may still lie in the room, so a case is judged by the
        // difference.
        const int before = Pickups(0);
        cluster.In(0, [&] {
            // Setting the level on client 0's copy is enough: it is the master, and the request
            // below is addressed to the master.
            ObjectOf(0, monster).GetComponent<game::UnitInfo>()->Level = c.level;
            ObjectOf(0, monster)
                .GetComponent<engine::NetworkView>()
                ->RPC("RPCRandomItem", engine::net::RpcTarget::MasterClient,
                      {engine::Variant(engine::Vector3{1, 0, 1}), engine::Variant(c.asked)});
        });
        // A fixed number of frames, because the cases that drop nothing offer no change to wait
        // for.
        cluster.RunFrames(5);
        EXPECT_EQ(Pickups(0) - before, c.dropped) << "level " << c.level << " asked " << c.asked;
    }
}

// The master's monster goes round the wall to the hero on the other side, faces it and strikes.
// The master then leaves mid-chase: the next master's client drives the monster from the frame it
// learns of the switch, and the third client keeps seeing it move.
TEST_F(MonstersInARoom, TheMastersMonsterHuntsTheHeroAndTheNextMasterCarriesOn) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    // The second hero is about 16.4 from the monster, the first about 8.1. They belong to clients
    // 2 and 1, so both are still there after client 0 leaves.
    const int32_t far = Make(2, "Hero_1002", {9, 0, -9}, false);
    const int32_t hero = Make(1, "Hero_1001", {4, 0, 0}, false);
    const int32_t monster = Make(0, "Monster_2001", {-4, 0, 1}, true);
    // The trees must be off on the other clients now, or finding one enabled after the switch
    // would prove nothing.
    for (std::size_t i = 1; i < cluster.Size(); ++i)
        EXPECT_FALSE(ObjectOf(i, monster).GetComponent<engine::BehaviorTree>()->IsEnabled()) << i;
    (void)far;

    auto position = [&](std::size_t client) { return ObjectOf(client, monster).transform().position(); };
    auto heroPosition = [&](std::size_t client) { return ObjectOf(client, hero).transform().position(); };
    // Remembered across frames: once the monster is past the wall it may already be back within 6
    // of the middle. The straight way from (-4, 1) to (4, 0) crosses the wall, so going beyond 6
    // in z shows a real detour.
    bool roundTheWall = false;
    ASSERT_TRUE(cluster.RunUntil(
        [&] {
            const engine::Vector3 p = position(0);
            EXPECT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 6)
                << "through the wall at " << p.x << "," << p.z;
            roundTheWall = roundTheWall || std::abs(p.z) > 6;
            // Beyond the wall yet about 3 short of the hero at x = 4, so the master leaves while
            // the chase is still on.
            return p.x > 1;
        },
        800));
    EXPECT_TRUE(roundTheWall);

    // The master goes mid-chase.
    cluster.In(0, [&] { cluster.Client(0).LeaveRoom(); });
    // Client 0 has left, so 0 can stand for "no new master yet".
    std::size_t master = 0;
    ASSERT_TRUE(cluster.RunUntil([&] {
        for (std::size_t i = 1; i < cluster.Size(); ++i)
            if (cluster.Client(i).IsMasterClient()) master = i;
        return master != 0;
    }));
    const std::size_t other = master == 1 ? 2 : 1;
    // One more frame lets the new master's client take the monster over before its tree and body
    // are checked.
    cluster.Frame();
    auto& tree = *ObjectOf(master, monster).GetComponent<engine::BehaviorTree>();
    EXPECT_TRUE(tree.IsEnabled());
    EXPECT_FALSE(ObjectOf(master, monster).GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(ObjectOf(other, monster).GetComponent<engine::BehaviorTree>()->IsEnabled());

    // Taken on the client that is not the master, after the switch, so the distance at the end
    // comes from movement the new master sent.
    const engine::Vector3 seen = position(other);
    bool struck = false;
    ASSERT_TRUE(cluster.RunUntil(
        [&] {
            auto* animator = ObjectOf(master, monster).GetComponent<engine::Animator>();
            // The run goes on until the strike's state is playing; place and facing are then
            // measured once, in that same frame.
            if (!animator->GetCurrentAnimatorStateInfo(0).IsName("A0000")) return false;
            const engine::Vector3 toHero = heroPosition(master) - position(master);
            const engine::Vector3 facing = ObjectOf(master, monster).transform().forward();
            EXPECT_LT(engine::Vector3::Distance(heroPosition(master), position(master)), 2.5f);
            // Height is dropped so that only the direction on the ground counts. A dot product
            // above 0.9 means facing within about 26 degrees of the hero.
            struck = engine::Vector3::Dot(facing, engine::Vector3{toHero.x, 0, toHero.z}.Normalized()) > 0.9f;
            return true;
        },
        800));
    EXPECT_TRUE(struck);
    EXPECT_GT(engine::Vector3::Distance(position(other), seen), 0.5f);
}

}  // namespace
