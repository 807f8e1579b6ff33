#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Part : Component {
    std::string label;
};
struct Wheel : Part {};
struct Engine : Behaviour {};

// A car of a Part "p1" and a Wheel "w1", with a child "Trunk" holding a Wheel "w2", in a world of its own.
struct Car {
    Car() {
        trunk.transform().SetParent(&car.transform());
        Add<Part>(car, "p1");
        Add<Wheel>(car, "w1");
        Add<Wheel>(trunk, "w2");
    }
    template <class T>
    void Add(GameObject& on, const char* label) {
        on.AddComponent<T>().label = label;
    }
    void Frame() { world.Step(1.0 / 60.0); }
    // What the lookups find: first Part, first Wheel, all Parts, Wheels in children, an Engine.
    std::string Lookups() const {
        Part* part = car.GetComponent<Part>();
        Wheel* wheel = car.GetComponent<Wheel>();
        return (part ? part->label : "-") + " " + (wheel ? wheel->label : "-") + " " +
               Labels(car.GetComponents<Part>()) + " " + Labels(car.GetComponentsInChildren<Wheel>()) + " " +
               (car.GetComponent<Engine>() ? "engine" : "-");
    }
    template <class T>
    static std::string Labels(const std::vector<T*>& found) {
        std::string out;
        for (T* p : found) out += (out.empty() ? "" : ",") + p->label;
        return out.empty() ? "-" : out;
    }

    World world;
    World::Scope scope{world};
    GameObject& car = GameObject::Create("Car");
    GameObject& trunk = GameObject::Create("Trunk");
};

// Each change is made after every lookup has been asked once, so a stale answer would show.
TEST(Components, LookupsFollowEveryChangeOfTheComponents) {
    struct Case {
        const char* change;
        std::function<void(Car&)> apply;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"none", [](Car&) {}, "p1 w1 p1,w1 w1,w2 -"},
        {"add a wheel", [](Car& t) { t.Add<Wheel>(t.car, "w3"); }, "p1 w1 p1,w1,w3 w1,w3,w2 -"},
        {"add a behaviour", [](Car& t) { t.car.AddComponent<Engine>(); }, "p1 w1 p1,w1 w1,w2 engine"},
        {"remove the first part, same frame", [](Car& t) { t.world.Destroy(t.car.GetComponent<Part>()); },
         "p1 w1 p1,w1 w1,w2 -"},
        {"remove the first part",
         [](Car& t) {
             t.world.Destroy(t.car.GetComponent<Part>());
             t.Frame();
         },
         "w1 w1 w1 w1,w2 -"},
        {"remove the wheel, then add one",
         [](Car& t) {
             t.world.Destroy(t.car.GetComponent<Wheel>());
             t.Frame();
             t.Lookups();
             t.Add<Wheel>(t.car, "w4");
         },
         "p1 w4 p1,w4 w4,w2 -"},
        {"destroy the child",
         [](Car& t) {
             t.world.Destroy(&t.trunk);
             t.Frame();
         },
         "p1 w1 p1,w1 w1 -"},
        {"deactivate the child", [](Car& t) { t.trunk.SetActive(false); }, "p1 w1 p1,w1 w1 -"},
        {"deactivate and reactivate the child",
         [](Car& t) {
             t.trunk.SetActive(false);
             t.Lookups();
             t.trunk.SetActive(true);
         },
         "p1 w1 p1,w1 w1,w2 -"},
        {"deactivate the object", [](Car& t) { t.car.SetActive(false); }, "p1 w1 p1,w1 - -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Car t;
        t.Lookups();
        c.apply(t);
        EXPECT_EQ(t.Lookups(), c.expected);
    }
}

// The world stops calling the hooks a behaviour does not override; the others go on, in order.
TEST(Components, EachFrameHookReachesTheBehavioursThatOverrideIt) {
    struct OnlyUpdate : Behaviour {
        std::string* trace = nullptr;
        void Update() override { *trace += "U"; }
    };
    struct OnlyLate : Behaviour {
        std::string* trace = nullptr;
        void LateUpdate() override { *trace += "L"; }
    };
    struct OnlyFixed : Behaviour {
        std::string* trace = nullptr;
        void FixedUpdate() override { *trace += "F"; }
    };
    World world;
    World::Scope scope(world);
    std::string trace;
    GameObject& go = GameObject::Create();
    go.AddComponent<OnlyLate>().trace = &trace;
    go.AddComponent<OnlyUpdate>().trace = &trace;
    go.AddComponent<OnlyFixed>().trace = &trace;
    world.MutableTime().fixedDeltaTime = 1.0 / 60.0;
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60.0);
    EXPECT_EQ(trace, "ULFULFUL");  // the first fixed step comes before Start
}

}  // namespace
