// One frame of a full match as one client runs it, headless on one core: 10 heroes and 40 monsters
// of the real templates in one room (the monsters are room objects, so this client, the master,
// runs their trees), 200 live hit volumes among them, the battle HUD on a 1920 x 1080 screen and an
// overhead box over every unit. The world's frame is broken down by its steps, read by a probe
// service that the frame calls at each of its service steps; the in-memory network and the room's
// realtime service step before the world, and count with its network receive. The hit volumes gather
// contacts, follow and run their end test but never check a hit, so no unit dies and every frame is alike
// (bench/combat measures the hit checks). VmHWM is the process's peak resident memory after the run: the
// client's world plus the in-process realtime service.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/StandingSphere.h"
#include "engine/ai/nav/NavBuildInput.h"
#include "engine/ai/nav/NavMeshBuilder.h"
#include "engine/ai/nav/NavigationService.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Random.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "src/combat/HitDefinition.h"
#include "src/combat/HitDefinitionPoolManager.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/UnitNameBoxPoolManager.h"
#include "src/ui/framework/Window.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitManager.h"
#include "tests/support/net/WorldCluster.h"

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int kHeroes = 10;
constexpr int kMonsters = 40;
constexpr int kVolumes = 200;

// The frame's segments between the probe's calls, in frame order.
enum Segment { kReceive, kFixed, kUpdate, kRoutines, kAnimators, kTweensLate, kDrawEnd, kSend, kSegments };
constexpr std::array<const char*, kSegments> kSegmentNames = {"1 network receive (with the service)",
                                                              "2 fixed steps and physics",
                                                              "3-5 pointer, Start, Update",
                                                              "6 scene, routines, timers",
                                                              "7 animators",
                                                              "8-9 tweens, LateUpdate",
                                                              "10-12 drawing, end routines, destruction",
                                                              "13 network send"};

// Made right after the network service, so each of its hooks runs first at its step: the time from
// one hook to the next is what the frame spent in between.
class StepProbe : public engine::WorldService {
public:
    void FrameStart() {
        mSegment = kReceive;
        mMark = Clock::now();
    }
    void FrameEnd() { Enter(kSegments); }
    void PhysicsStep(float) override {
        if (mSegment == kReceive) Enter(kFixed);
    }
    void PointerEvents() override { Enter(kUpdate); }
    void BeforeRoutines() override { Enter(kRoutines); }
    void Animate(float) override { Enter(kAnimators); }
    void Tweens() override { Enter(kTweensLate); }
    void Draw() override { Enter(kDrawEnd); }
    void NetworkSend() override { Enter(kSend); }

    std::array<double, kSegments> seconds{};

private:
    void Enter(int next) {
        const auto now = Clock::now();
        seconds[static_cast<std::size_t>(mSegment)] += std::chrono::duration<double>(now - mMark).count();
        mMark = now;
        mSegment = next;
    }
    int mSegment = kReceive;
    Clock::time_point mMark;
};

// 40 x 40 m of ground, as collider and as the world's navmesh.
void MakeArena() {
    engine::nav::NavBuildInput input;
    input.Ground.push_back({{0, -0.5f, 0}, {20, 0.5f, 20}});
    static const std::vector<std::uint8_t> bytes = engine::nav::BuildNavMesh(input);
    engine::World::Current().Get<engine::nav::NavigationService>().LoadNavMesh(bytes);
    auto& ground = engine::GameObject::Create("Ground");
    ground.layer(engine::LayerMask::NameToLayer("Ground"));
    ground.transform().position({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size({40, 1, 40});
}

long PeakResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

class Match {
public:
    Match() : mCluster(1, Options()) { mError = Build(); }

    const std::string& Error() const { return mError; }
    // Out of line so that callgrind can count one frame: --toggle-collect='*Match::Frame*'.
    [[gnu::noinline]] void Frame() {
        mProbe->FrameStart();
        mCluster.Frame();
        mProbe->FrameEnd();
    }
    StepProbe& Probe() { return *mProbe; }

private:
    // What stopped the match from being made, or nothing.
    std::string Build() {
        engine::World& world = mCluster.World(0);
        engine::World::Scope scope(world);
        mProbe = &world.Emplace<StepProbe>();
        world.Get<engine::Random>().Seed(1);
        world.Get<engine::Screen>() = {1920, 1080};
        world.Get<engine::EventSystem>();
        world.Get<engine::Resources>().Mount(TUMBLEROO_BUILT_CONTENT_DIR);
        if (!mCluster.AllInRoom("bench")) return "no room";
        if (!MakeFirstScene()) return "no first scene";
        MakeArena();
        auto& net = mCluster.Net(0);
        std::vector<game::Unit*> heroes;
        for (int i = 0; i < kHeroes; ++i) {
            const std::string name = "Hero_100" + std::to_string(1 + i % 4);
            const Vector3 at{float(i % 5) * 6 - 12, 0, float(i / 5) * 6 - 3};
            engine::GameObject* hero = net.Instantiate(name, at, engine::Quaternion::Identity());
            if (!hero) return "no " + name;
            mUnits.push_back(hero);
        }
        for (int i = 0; i < kMonsters; ++i) {
            const std::string name = "Monster_200" + std::to_string(1 + i % 3);
            const Vector3 at{float(i % 8) * 4.5f - 16, 0, float(i / 8) * 7 - 16};
            engine::GameObject* monster = net.InstantiateRoomObject(name, at, engine::Quaternion::Identity());
            if (!monster) return "no " + name;
            mUnits.push_back(monster);
        }
        std::vector<engine::Ref<engine::GameObject>> made(mUnits.begin(), mUnits.end());
        mCluster.RunFrames(30);  // every unit set up, its tree running
        for (std::size_t i = 0; i < made.size(); ++i)
            if (!made[i].Get()) return "unit " + std::to_string(i) + " gone";
        for (engine::GameObject* object : mUnits)
            if (!UnitOf(*object)) return "a unit without its set-up";
        game::UnitManager::Instance().LocalPlayer(SharedUnitOf(*mUnits.front()));
        auto hud = game::Window<game::FightMainWnd>::Open();
        std::vector<engine::Task<game::UnitNameBox*>> boxes;
        for (engine::GameObject* object : mUnits)
            boxes.push_back(
                game::UnitNameBoxPoolManager::Instance().Spawn(&object->transform(), SharedUnitOf(*object)));
        mCluster.RunFrames(30);
        if (!hud.IsDone() || !hud.Result()) return "no HUD";
        for (auto& box : boxes)
            if (!box.IsDone() || !box.Result()) return "no overhead box";
        if (!SpawnVolumes()) return "no hit volume";
        mCluster.RunFrames(30);  // contacts gathered, every volume running
        return {};
    }
    // One client sends what ten players' clients would: the service must not take it for a flood.
    static tumbleroo::test::ClusterOptions Options() {
        tumbleroo::test::ClusterOptions options;
        options.realtime.limits.maxMessagesPerSecond = 100000;
        options.realtime.limits.maxOutgoingBacklog = 100000;
        return options;
    }
    static game::Unit* UnitOf(engine::GameObject& object) {
        auto* info = object.GetComponent<game::UnitInfo>();
        return info ? info->Unit.get() : nullptr;
    }
    static std::shared_ptr<game::Unit> SharedUnitOf(engine::GameObject& object) {
        return object.GetComponent<game::UnitInfo>()->Unit;
    }
    bool MakeFirstScene() {
        auto scene = std::dynamic_pointer_cast<engine::SceneAsset>(
            engine::World::Current().Get<engine::Resources>().LoadScene("Startup",
                                                                        typeid(engine::SceneAsset)));
        if (!scene) return false;
        for (const auto& node : scene->roots)
            if (node.name == "WindowRoot") engine::InstantiateNode(node, scene->source, nullptr);
        auto pools =
            engine::World::Current().Get<engine::Resources>().Load<engine::ObjectTemplate>("Core/Pools");
        if (!pools) return false;
        engine::Instantiate(*pools, {}, engine::Quaternion::Identity());
        return true;
    }
    // Standing spheres over the floor where the units stand and walk, each bound to a hero.
    bool SpawnVolumes() {
        engine::World::Scope scope(mCluster.World(0));
        const game::Data::AttackDef def = tumbleroo::bench::StandingSphere(0);
        auto& pool = game::HitDefinitionPoolManager::Instance();
        for (int i = 0; i < kVolumes; ++i) {
            game::HitDefinition* volume = pool.Spawn(def.FramType);
            if (!volume) return false;
            game::Unit& owner = *UnitOf(*mUnits[static_cast<std::size_t>(i % kHeroes)]);
            const Vector3 at{float(i % 20) * 2 - 19, 1, float(i / 20) * 4 - 18};
            volume->Bind(def, owner, at, engine::Quaternion::Identity());
        }
        return true;
    }

    tumbleroo::test::WorldCluster mCluster;
    StepProbe* mProbe = nullptr;
    std::vector<engine::GameObject*> mUnits;
    std::string mError;
};

void MatchFrame(benchmark::State& state) {
    Match match;
    if (!match.Error().empty()) return state.SkipWithError(match.Error().c_str());
    match.Probe().seconds = {};
    for (auto _ : state) match.Frame();
    for (std::size_t i = 0; i < kSegments; ++i)
        state.counters[kSegmentNames[i]] = benchmark::Counter(
            match.Probe().seconds[i] * 1e6, benchmark::Counter::kAvgIterations);  // microseconds a frame
    state.counters["VmHWM_kB"] = static_cast<double>(PeakResidentKb());
}
BENCHMARK(MatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
