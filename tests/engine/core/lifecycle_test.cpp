/*
 * Checks when the world calls a behaviour's hooks, in which order and in which frame, by comparing
 * the recorders' shared log with exact lists. A test makes recorders, steps frames or changes
 * activity, parents or lifetime, and then reads the log; some clear it first to drop the lines
 * from creation. Lines carry the frame number, so one frame more or less before a step changes the
 * expected text. The last test covers transforms and lookups and uses a world of its own.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using tumbleroo::test::Recorder;

namespace {

class Lifecycle : public tumbleroo::test::WorldFixture {
protected:
    // Adds a recorder to a fresh object; the recorder is told where to write before it wakes by
    // creating the object inactive first.
    Recorder& Make(const char* tag, bool active = true) {
        GameObject& go = GameObject::Create(tag);
        go.SetActive(false);
        Recorder& r = go.AddComponent<Recorder>();
        r.out = trace;
        r.tagName = tag;
        // When active is true, Awake and OnEnable run inside this call and are already in the log
        // when Make returns.
        go.SetActive(active);
        return r;
    }
    // Each recorder holds a share of the list, so a hook that runs after this fixture's members
    // are gone still writes to a live vector.
    std::shared_ptr<std::vector<std::string>> trace = std::make_shared<std::vector<std::string>>();
    // Must stay declared after trace, since members are initialised in order of declaration.
    std::vector<std::string>& log = *trace;
};

TEST_F(Lifecycle, CallbacksRunInFrameOrder) {
    Make("A");
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake@0", "A.OnEnable@0"}));  // synchronous at creation
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake@0", "A.OnEnable@0", "A.Start@1", "A.Update@1",
                                             "A.LateUpdate@1", "A.Update@2", "A.LateUpdate@2"}));
}

TEST_F(Lifecycle, StartComesOnALaterFrameThanCreation) {
    Frame();
    struct Spawner : Behaviour {
        std::shared_ptr<std::vector<std::string>> out;
        bool done = false;
        void Update() override {
            // Without this guard a new B would be made in every later frame.
            if (done) return;
            done = true;
            GameObject& go = GameObject::Create("B");
            go.SetActive(false);
            auto& r = go.AddComponent<Recorder>();
            r.out = out;
            r.tagName = "B";
            go.SetActive(true);
        }
    };
    auto& s = GameObject::Create("S").AddComponent<Spawner>();
    s.out = trace;
    Frame();  // frame 2: Spawner starts and updates, B is created
    Frame();  // frame 3: B starts
    // B is made during the updates of frame 2 and gets neither Update nor LateUpdate in that
    // frame; both begin in frame 3, after Start.
    EXPECT_EQ(log, (std::vector<std::string>{"B.Awake@2", "B.OnEnable@2", "B.Start@3", "B.Update@3",
                                             "B.LateUpdate@3"}));
}

TEST_F(Lifecycle, InactiveObjectsGetNoCallbacksAndWakeOnActivation) {
    Recorder& r = Make("A", false);
    Run(0.1);
    EXPECT_TRUE(log.empty());
    r.gameObject().SetActive(true);
    // Running 0.1 s takes six frames of 1/60 s, hence the 6. Awake was held back all that time.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake@6", "A.OnEnable@6"}));
    r.gameObject().SetActive(false);
    EXPECT_EQ(log.back(), "A.OnDisable@6");
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtree) {
    Recorder& parent = Make("P");
    Recorder& child = Make("C");
    child.transform().SetParent(&parent.transform());
    log.clear();
    parent.gameObject().SetActive(false);
    // The parent is told before its child.
    EXPECT_EQ(log, (std::vector<std::string>{"P.OnDisable@0", "C.OnDisable@0"}));
    // Only the state in the hierarchy changes; the child's own flag is kept, so it can come back
    // with its parent.
    EXPECT_TRUE(child.gameObject().activeSelf());
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Recorder& r = Make("A");
    // After the frame that carries out the destruction r refers to a dead object, so these
    // references are asked instead.
    Ref<Recorder> ref = r;
    Ref<GameObject> goRef = r.gameObject();
    Frame();
    log.clear();
    world.Destroy(&r.gameObject());
    EXPECT_TRUE(ref);  // still found inside the frame
    EXPECT_EQ(GameObject::Find("A"), &r.gameObject());
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // Destroyed objects get no more frame callbacks; OnDisable comes before OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"A.OnDisable@2", "A.OnDestroy@2"}));
}

TEST_F(Lifecycle, DestroyingAParentDestroysChildrenAndDelayedDestroyWaits) {
    Recorder& parent = Make("P");
    Recorder& child = Make("C");
    child.transform().SetParent(&parent.transform());
    Ref<Recorder> childRef = child;
    world.Destroy(&parent.gameObject(), 0.5);
    // 0.45 s is short of the 0.5 s delay and the further 0.1 s passes it.
    Run(0.45);
    EXPECT_TRUE(childRef);
    Run(0.1);
    EXPECT_FALSE(childRef);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsTheObject) {
    Recorder& r = Make("A");
    // Taken now, because r can no longer be used once the frame has removed the component.
    GameObject& go = r.gameObject();
    world.Destroy(&r);
    Frame();
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(Lifecycle, CallbackErrorsAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("T").AddComponent<Thrower>();
    Make("A");
    Frame();
    EXPECT_TRUE(world.LogContains("boom"));
    // The throw costs only the thrower its callback; A is still updated in the same frame.
    EXPECT_NE(std::find(log.begin(), log.end(), "A.Update@1"), log.end());
}

TEST(Hierarchy, PathsPosesAndFinds) {
    World world;
    World::Scope scope(world);
    GameObject& root = GameObject::Create("Root");
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    a.transform().SetParent(&root.transform());
    b.transform().SetParent(&a.transform());
    b.SetActive(false);
    // A path from a transform reaches the inactive B, unlike the lookup by name below.
    EXPECT_EQ(root.transform().Find("A/B"), &b.transform());
    EXPECT_EQ(root.transform().Find("A/X"), nullptr);
    EXPECT_EQ(GameObject::Find("B"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(GameObject::Find("Root/A"), &a);

    root.transform().position({10, 0, 0});
    root.transform().rotation(Quaternion::Euler(0, 90, 0));
    a.transform().localPosition({0, 0, 1});
    Vector3 p = a.transform().position();  // local +Z turned by +90 yaw points along +X
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);

    // Without a parent the local position equals the world position, so it becomes 11 on X.
    a.transform().SetParent(nullptr, true);  // keeps the world pose
    EXPECT_NEAR(a.transform().position().x, 11, 1e-5);
    // The 11 is now read relative to the root, so the object itself moves: turned by the root's
    // yaw and added to its position, it ends near (10, 0, -11).
    a.transform().SetParent(&root.transform(), false);  // keeps the local pose
    EXPECT_NEAR(a.transform().localPosition().x, 11, 1e-5);
}

}  // namespace
