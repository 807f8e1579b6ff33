// Two clients in one room: each replays the other's units from their state stream, and a unit's
// remote calls act only as their senders may make them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "src/combat/BuffManager.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitSyncing.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/WorldCluster.h"

namespace {

using tumbleroo::test::WorldCluster;

constexpr std::size_t kMaster = 0;  // owns the room's monsters
constexpr std::size_t kA = 1;       // owns the hero

// The helpers take a client's index and a view id, because the same unit is a different object in
// each client's world. Tests change the unit on one client, let frames run and read the object of
// the other.
class UnitsInSync : public ::testing::Test {
protected:
    UnitsInSync() : cluster(2) {
        // The pickups that drops make, tagged so that they can be counted.
        for (const char* name : {"RandomHP_Unit", "RandomExp_Unit", "RandomCrystal_Scene"})
            pickups.Write(
                std::string("resources/") + name + ".prefab.json",
                std::string(R"({"name": ")") + name +
                    R"(", "tag": "Pickup", "components": [{"type": "NetworkView", "fields": {}}]})");
        // Write makes the parents of a file, so this leaves an otherwise empty scenes folder
        // beside resources.
        pickups.Write("scenes/.keep", "");
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            cluster.In(i, [&] {
                cluster.World(i).CaptureLog(true);
                auto& resources = cluster.World(i).Get<engine::Resources>();
                resources.Mount(TUMBLEROO_BUILT_CONTENT_DIR);
                resources.Overlay(pickups.Path());
            });
        EXPECT_TRUE(cluster.AllInRoom("sync"));
    }

    // Made by client `owner` (a room object when room), present on both once this returns.
    int32_t Make(std::size_t owner, const std::string& name, bool room = false) {
        engine::GameObject* made = cluster.In(owner, [&] {
            auto& net = cluster.Net(owner);
            return room ? net.InstantiateRoomObject(name, {}, engine::Quaternion::Identity())
                        : net.Instantiate(name, {}, engine::Quaternion::Identity());
        });
        EXPECT_NE(made, nullptr);
        // A failed make gives id 0, so the expectation above reports it rather than a null
        // dereference here.
        const int32_t id = made ? made->GetComponent<engine::NetworkView>()->viewID() : 0;
        EXPECT_TRUE(cluster.RunUntil([&] { return cluster.Net(1 - owner).FindView(id) != nullptr; }));
        return id;
    }
    // FindView's result is not tested here, so the id must be one that Make returned and whose
    // view still exists on that client.
    engine::NetworkView& View(std::size_t client, int32_t id) { return *cluster.Net(client).FindView(id); }
    game::UnitInfo& Info(std::size_t client, int32_t id) {
        return *View(client, id).gameObject().GetComponent<game::UnitInfo>();
    }
    game::Unit& UnitOf(std::size_t client, int32_t id) { return *Info(client, id).Unit; }
    void Call(std::size_t client, int32_t id, const std::string& method, engine::net::RpcTarget target,
              const std::vector<engine::Variant>& args = {}) {
        // True says only that the sender could issue the call: the refused calls in the tests
        // below expect it as well. A refusal shows in the receiver's log and state.
        cluster.In(client, [&] { EXPECT_TRUE(View(client, id).RPC(method, target, args)); });
        // Gives the call time to arrive. Without these frames, a check that nothing changed would
        // hold simply because nothing had been delivered.
        cluster.RunFrames(5);
    }
    std::size_t Pickups(std::size_t client) {
        return cluster.In(client, [] { return engine::GameObject::FindGameObjectsWithTag("Pickup").size(); });
    }

    // Declared before cluster, so it is built first and destroyed last: the folder is there for as
    // long as the worlds that overlay it.
    tumbleroo::test::TempDir pickups;
    WorldCluster cluster;
};

TEST_F(UnitsInSync, TheOtherClientsCopyFollowsTheHeroThroughItsStream) {
    const int32_t hero = Make(kA, "Hero_1001");
    const int skill = engine::Animator::StringToHash("Skill");
    cluster.In(kA, [&] {
        game::Unit& mine = UnitOf(kA, hero);
        mine.Transform()->position({4, 0, 2});
        mine.Animator()->Play("Skill", 2);
        mine.Velocity = {0, 3, 5};
        mine.IsGrass = true;
        mine.AddBuff(3);
    });
    game::Unit& copy = UnitOf(kMaster, hero);
    // Both bodies fall alike; the copy is where the hero is across the ground.
    EXPECT_TRUE(cluster.RunUntil([&] {
        const engine::Vector3 at = copy.Transform()->position();
        return std::abs(at.x - 4) < 0.01f && std::abs(at.z - 2) < 0.01f &&
               copy.Animator()->GetCurrentAnimatorStateInfo(2).shortNameHash == skill;
    }));
    // No further wait is needed: velocity, flags and buffs travel in the same record as the
    // animator state, as the hand-written one in the next test shows.
    EXPECT_EQ(copy.Velocity, (engine::Vector3{0, 3, 5}));
    EXPECT_TRUE(copy.IsGrass);
    EXPECT_FALSE(copy.IsObserved);
    EXPECT_TRUE(copy.BuffManager()->BuffList().contains(3)) << "the reader adds the buffs it lacks";
    // Called on the copy with no frame before the check, so it is AddBuff that must refuse, not a
    // later record that takes the buff away.
    cluster.In(kMaster, [&] { copy.AddBuff(1); });
    EXPECT_FALSE(copy.BuffManager()->BuffList().contains(1)) << "buffs are the owner's to add";
}

// Only the seventh and last item is wrong. A reader that applied items as it read them would
// already have set the clip, velocity and flags, so the checks below show that it reads the whole
// record first.
TEST_F(UnitsInSync, AHeroRecordThatDoesNotFitItsLayoutChangesNothing) {
    const int32_t hero = Make(kA, "Hero_1001");
    game::Unit& copy = UnitOf(kMaster, hero);
    const int before = copy.Animator()->GetCurrentAnimatorStateInfo(2).shortNameHash;
    engine::net::StateStream written;
    written.Send(int32_t{100});
    written.Send(int32_t{engine::Animator::StringToHash("Skill")});
    written.Send(engine::Vector3{0, 3, 5});
    written.Send(true);
    written.Send(true);
    written.Send(true);
    written.Send("no buff list");  // the last item of the wrong type
    const engine::net::Bytes record = written.Encode();
    engine::net::StateStream read(record);
    cluster.In(kMaster, [&] {
        // Handed straight to the component, and no frame runs before the checks, so a genuine
        // record cannot arrive and hide the result.
        View(kMaster, hero).gameObject().GetComponent<game::UnitSyncing>()->OnSerializeView(read, {});
    });
    EXPECT_EQ(copy.Velocity, engine::Vector3{});
    EXPECT_FALSE(copy.IsGrass);
    EXPECT_EQ(copy.Animator()->GetCurrentAnimatorStateInfo(2).shortNameHash, before);
    EXPECT_TRUE(cluster.World(kMaster).LogContains("UnitSyncing: state record of unit 1001 skipped"));
}

TEST_F(UnitsInSync, CallsOnlyTheOwnerSendsAreRefusedFromAnyoneElse) {
    const int32_t hero = Make(kA, "Hero_1001");
    // The master forges the hero's death, also on its own copy.
    Call(kMaster, hero, "RPCDead", engine::net::RpcTarget::All);
    Call(kMaster, hero, "RPCLevel", engine::net::RpcTarget::All, {7});
    EXPECT_FALSE(UnitOf(kA, hero).Dead());
    EXPECT_FALSE(UnitOf(kMaster, hero).Dead());
    EXPECT_EQ(Info(kA, hero).Level, 1);
    EXPECT_TRUE(cluster.World(kA).LogContains("UnitInfo: RPCDead from actor 1 refused"));

    // The same two methods from the owner do take effect, so the refusals above come from who sent
    // them and not from the calls.
    Call(kA, hero, "RPCLevel", engine::net::RpcTarget::Others, {5});
    Call(kA, hero, "RPCDead", engine::net::RpcTarget::Others);
    EXPECT_EQ(Info(kMaster, hero).Level, 5);
    EXPECT_TRUE(UnitOf(kMaster, hero).Dead());
}

// The hero's owner sends the table's calls, so the check on the sender passes and the arguments
// alone decide.
TEST_F(UnitsInSync, ArgumentsOfTheWrongTypeOrRangeAreRefusedWhole) {
    const int32_t hero = Make(kA, "Hero_1001");
    struct Forged {
        const char* method;
        std::vector<engine::Variant> args;
        const char* log;
    };
    // The RPCLevel rows fail in turn by a fraction, a bool, a level of 0 and a number past 32 bits
    // (1 << 40 is 1099511627776).
    const Forged calls[] = {
        {"RPCLevel", {2.5f}, "UnitInfo: RPCLevel refused"},
        {"RPCLevel", {true}, "UnitInfo: RPCLevel refused"},
        {"RPCLevel", {0}, "UnitInfo: RPCLevel refused"},
        {"RPCLevel", {int64_t{1} << 40}, "UnitInfo: RPCLevel refused"},
        {"RPCHurt", {3, 0, -50}, "UnitInfo: RPCHurt refused: negative damage"},
        {"RPCHurt", {3, 9, 50}, "UnitInfo: RPCHurt refused: no such result"},
        {"RPCKiller", {2001, "史莱姆", -300}, "UnitInfo: RPCKiller refused"},
        {"RPCAssists", {-5}, "UnitInfo: RPCAssists refused"},
        {"RPCSkillPackage", {engine::Variant::Bytes{0x0a, 0x05, 0x08}}, "UnitInfo: RPCSkillPackage refused"},
        {"RPCEmo", {1, -2}, "UnitInfo: RPCEmo refused"},
    };
    for (const Forged& c : calls) {
        SCOPED_TRACE(c.method);
        // Four rows expect the same text, so each call must leave its own line in an emptied log.
        cluster.World(kA).ClearCapturedLog();
        Call(kA, hero, c.method, engine::net::RpcTarget::All, c.args);
        EXPECT_TRUE(cluster.World(kA).LogContains(c.log));
    }
    EXPECT_EQ(Info(kA, hero).Level, 1);
    // A hurt short of an argument does not take the sender's number for it.
    cluster.World(kA).ClearCapturedLog();
    Call(kMaster, hero, "RPCHurt", engine::net::RpcTarget::Others, {3, 0});
    EXPECT_TRUE(cluster.World(kA).LogContains("RPCHurt"));
}

TEST_F(UnitsInSync, DropsAreCappedByTheRowAndMadeOnlyForTheUnitsController) {
    const int32_t slime = Make(kMaster, "Monster_2001", true);  // level 1: a score of 300, 3 pickups
    // Asks for 3, which the cap would allow, so only the sender can be the reason for getting
    // none.
    Call(kA, slime, "RPCRandomItem", engine::net::RpcTarget::MasterClient, {engine::Vector3{1, 0, 1}, 3});
    EXPECT_EQ(Pickups(kA), 0u) << "not the monster's controller";
    Call(kMaster, slime, "RPCRandomItem", engine::net::RpcTarget::MasterClient,
         {engine::Vector3{1, 0, 1}, 50});
    EXPECT_EQ(Pickups(kMaster), 3u);
    EXPECT_EQ(Pickups(kA), 3u);
    Call(kMaster, slime, "RPCRandomItem", engine::net::RpcTarget::MasterClient,
         {engine::Vector3{1, 0, 1}, 0});
    EXPECT_EQ(Pickups(kA), 3u);

    const int32_t hero = Make(kA, "Hero_1001");
    // kA controls the hero without being master, and its request is honoured: the 3 pickups from
    // the slime and 2 crystals make 5.
    Call(kA, hero, "RPCRandomCrystal", engine::net::RpcTarget::MasterClient, {engine::Vector3{2, 0, 2}, 2});
    EXPECT_EQ(Pickups(kA), 5u);
}

}  // namespace
