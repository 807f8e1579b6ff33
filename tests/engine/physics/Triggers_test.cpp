#include <gmock/gmock.h>

#include <string>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace tumbleroo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class PhysicsTriggers : public PhysicsFixture {};

TEST_F(PhysicsTriggers, MovingVolumeEntersAndLeavesUnitsInTurn) {
    Unit("A", {2, 0, 0});
    Unit("B", {6, 0, 0});
    engine::GameObject& volume = Volume("V", {-2, 1, 0}, 0.5f);
    std::vector<std::string> seen;
    // 0.2 m per step along +x, from x = -2 to x = 10.
    for (int i = 0; i < 60; ++i) {
        volume.transform().position(volume.transform().position() + engine::Vector3(0.2f, 0, 0));
        Step();
        for (auto& line : TakeLog()) seen.push_back(line);
    }
    EXPECT_THAT(seen, ElementsAre("A.Enter(V)", "V.Enter(A)", "A.Exit(V)", "V.Exit(A)", "B.Enter(V)",
                                  "V.Enter(B)", "B.Exit(V)", "V.Exit(B)"));
}

TEST_F(PhysicsTriggers, ContactsBeginOnTheStepAfterActivation) {
    Unit("A", {0, 0, 0});
    engine::GameObject& volume = Volume("V", {0, 1, 0}, 0.5f);
    EXPECT_THAT(*log, IsEmpty());  // nothing inside creation
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("A.Enter(V)", "V.Enter(A)"));
    Step(3);
    EXPECT_THAT(TakeLog(), IsEmpty());  // staying inside is no new contact

    volume.SetActive(false);
    volume.SetActive(true);
    // An activation change between two steps is only seen at the next step: still the same contact.
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// Our choice: a collider that leaves the simulation drops its contacts silently, on both sides,
// whether it is disabled, its object deactivated or destroyed; coming back makes them new.
TEST_F(PhysicsTriggers, LeavingSendsNoExitAndComingBackEntersAgain) {
    engine::GameObject& unit = Unit("A", {0, 0, 0});
    engine::GameObject& volume = Volume("V", {0, 1, 0}, 0.5f);
    Step();
    TakeLog();

    volume.GetComponent<engine::Collider>()->enabled(false);
    Step(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
    volume.GetComponent<engine::Collider>()->enabled(true);
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("A.Enter(V)", "V.Enter(A)"));

    unit.SetActive(false);
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    unit.SetActive(true);
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("A.Enter(V)", "V.Enter(A)"));

    world.Destroy(&unit);
    Step(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(PhysicsTriggers, InactiveObjectsAndIgnoredLayersMakeNoContacts) {
    engine::GameObject& hidden = Unit("Hidden", {0, 0, 0});
    hidden.SetActive(false);
    Unit("Ignored", {0, 0, 3});
    engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Unit"),
                                          engine::LayerMask::NameToLayer("HitDefinition"));
    Volume("V", {0, 1, 0}, 0.5f);
    Volume("W", {0, 1, 3}, 0.5f);
    Step(2);
    EXPECT_THAT(TakeLog(), IsEmpty());

    engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Unit"),
                                          engine::LayerMask::NameToLayer("HitDefinition"), false);
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("Ignored.Enter(W)", "W.Enter(Ignored)"));
}

TEST_F(PhysicsTriggers, BodyTurnedTriggerStopsBlockingAndReportsAsTrigger) {
    // A dying monster: its body becomes a trigger, so a unit walks through it.
    engine::GameObject& monster = Unit("M", {0, 0, 0});
    monster.GetComponent<engine::Rigidbody>()->isKinematic(true);
    engine::GameObject& walker = Unit("W", {-3, 0, 0});
    auto* body = walker.GetComponent<engine::Rigidbody>();
    body->velocity({5, 0, 0});
    Step(40);
    EXPECT_LT(walker.transform().position().x, -0.9f);  // blocked by the monster's capsule
    EXPECT_THAT(TakeLog(), ElementsAre("M.Hit(W)", "W.Hit(M)"));

    monster.GetComponent<engine::Collider>()->isTrigger(true);
    body->velocity({5, 0, 0});
    Step(40);
    EXPECT_GT(walker.transform().position().x, 2.0f);
    EXPECT_THAT(TakeLog(), ElementsAre("M.Enter(W)", "W.Enter(M)", "M.Exit(W)", "W.Exit(M)"));
}

TEST_F(PhysicsTriggers, VolumesMeetEveryKindOfShapeAndLeaveIt) {
    // Each pair stands apart from the others, touching or just within reach.
    Box("Crate", {0, 1, 0}, {2, 2, 2});
    Volume("V0", {1.5f, 1, 0}, 0.6f);

    Unit("U", {10, 0, 0});
    engine::GameObject& blade = Object("Blade", {10.9f, 1, 0}, "HitDefinition");
    auto& box = blade.AddComponent<engine::BoxCollider>();
    box.size({1, 0.2f, 0.2f});
    box.isTrigger(true);
    blade.AddComponent<engine::Rigidbody>().isKinematic(true);

    engine::GameObject& floor = Object("Floor", {20, 0, 0}, "Ground");
    ASSERT_TRUE(floor.AddComponent<engine::MeshCollider>().SetMesh(
        {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2}));
    Volume("V2", {20.5f, 0.4f, 0.5f}, 0.5f);

    // A body of two colliders: only its arm reaches the volume.
    engine::GameObject& torso = Unit("Torso", {30, 0, 0});
    engine::GameObject& arm = Object("Arm", {31.2f, 1.5f, 0}, "Unit");
    arm.transform().SetParent(&torso.transform());
    arm.AddComponent<engine::SphereCollider>().radius(0.3f);
    Volume("V3", {31.9f, 1.5f, 0}, 0.5f);

    Step();
    EXPECT_THAT(TakeLog(),
                UnorderedElementsAre("Crate.Enter(V0)", "V0.Enter(Crate)", "U.Enter(Blade)", "Blade.Enter(U)",
                                     "Floor.Enter(V2)", "V2.Enter(Floor)", "Arm.Enter(V3)", "V3.Enter(Arm)"));
    // A few millimetres apart is still the same contact; a few centimetres ends it.
    auto nudge = [](const char* name, engine::Vector3 by) {
        engine::Transform& t = engine::GameObject::Find(name)->transform();
        t.position(t.position() + by);
    };
    nudge("V0", {0.1f + 0.005f, 0, 0});
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    nudge("V0", {0.05f, 0, 0});
    for (const char* name : {"Blade", "V2", "V3"}) nudge(name, {0, 5, 0});
    Step();
    EXPECT_THAT(TakeLog(),
                UnorderedElementsAre("Crate.Exit(V0)", "V0.Exit(Crate)", "U.Exit(Blade)", "Blade.Exit(U)",
                                     "Floor.Exit(V2)", "V2.Exit(Floor)", "Arm.Exit(V3)", "V3.Exit(Arm)"));
}

TEST_F(PhysicsTriggers, VolumesTouchEachOtherAndJumpAcrossTheArena) {
    for (int i = 0; i < 6; ++i) Unit("U" + std::to_string(i), {float(i) * 3, 0, 0});
    engine::GameObject& a = Volume("A", {0, 1, 0}, 0.5f);
    engine::GameObject& b = Volume("B", {15, 1, 0}, 0.5f);
    Step();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("U0.Enter(A)", "A.Enter(U0)", "U5.Enter(B)", "B.Enter(U5)"));

    // Past four units in one step, either way: it leaves what it touched and enters where it
    // lands, volumes included, in the order of the pairs' instance ids.
    b.transform().position({0.8f, 1, 0});
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("U0.Enter(B)", "B.Enter(U0)", "U5.Exit(B)", "B.Exit(U5)", "A.Enter(B)",
                                       "B.Enter(A)"));

    // A volume destroyed while touching drops its contacts; the others still come and go.
    world.Destroy(&a);
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    b.transform().position({15, 1, 0});
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("U0.Exit(B)", "B.Exit(U0)", "U5.Enter(B)", "B.Enter(U5)"));
}

TEST_F(PhysicsTriggers, FailingCallbackIsLoggedAndTheOthersStillRun) {
    struct Throws : engine::Behaviour {
        void OnTriggerEnter(engine::Collider&) override { throw std::runtime_error("boom"); }
    };
    engine::GameObject& unit = Unit("A", {0, 0, 0});
    unit.AddComponent<Throws>();
    Volume("V", {0, 1, 0}, 0.5f);
    Step();
    EXPECT_TRUE(world.LogContains("boom"));
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("A.Enter(V)", "V.Enter(A)"));
}

}  // namespace
}  // namespace tumbleroo::test
