// One frame of 40 monsters in a battle arena: each ticks its tree, which asks for a path to a
// random point, then steers along it through the crowd; the crowd resolves avoidance once per
// frame and every monster moves by the delta it wanted. The baseline knocks every monster aside
// each frame, so every agent is placed anew, as each frame did before the crowd followed its owners.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/ai/bt/SharedTypes.h"
#include "engine/ai/bt/TaskReflect.h"
#include "engine/ai/bt/Tree.h"
#include "engine/ai/nav/NavCrowd.h"
#include "engine/ai/nav/NavMesh.h"
#include "engine/ai/nav/NavMeshBuilder.h"

namespace {

using namespace engine;
using namespace engine::bt;
using namespace engine::nav;

constexpr float kDt = 1.0f / 30.0f;
constexpr int kMonsters = 40;

struct Monster {
    Vector3 Position;
    NavAgentId Agent;
    NavPath Path;
    std::size_t Waypoint = 0;
};

// What the bench tasks reach: the arena and the monster they drive.
struct Arena {
    std::unique_ptr<NavMesh> Mesh;
    std::unique_ptr<NavCrowd> Crowd;
    std::mt19937 Random{1};
};

class RequestPath : public Action {
public:
    Shared<Arena*> World;
    Shared<Monster*> Self;
    TaskStatus OnUpdate() override {
        Arena& arena = *World.Value();
        Monster& m = *Self.Value();
        std::uniform_real_distribution<float> coord(-18, 18);
        NavPathOptions options;
        options.MaxSegmentLength = 2;
        m.Path = arena.Mesh->FindPath(m.Position, {coord(arena.Random), 0, coord(arena.Random)}, options);
        m.Waypoint = 1;
        return m.Path.Error ? TaskStatus::Failure : TaskStatus::Success;
    }
};

class FollowPath : public Action {
public:
    Shared<Arena*> World;
    Shared<Monster*> Self;
    TaskStatus OnUpdate() override {
        Arena& arena = *World.Value();
        Monster& m = *Self.Value();
        while (m.Waypoint < m.Path.VectorPath.size() &&
               To2D(m.Path.VectorPath[m.Waypoint] - m.Position).Magnitude() < 0.5f) {
            ++m.Waypoint;
        }
        if (m.Waypoint >= m.Path.VectorPath.size()) return TaskStatus::Success;
        arena.Crowd->SetTarget(m.Agent, m.Path.VectorPath[m.Waypoint], 3, 4);
        return TaskStatus::Running;
    }
};

const bool kArenaType = RegisterSharedType<Arena*>("BenchArena");
const bool kMonsterType = RegisterSharedType<Monster*>("BenchMonster");
const auto kRequest = TaskReflect<RequestPath>("bench.RequestPath")
                          .Base<Action>()
                          .Field("World", &RequestPath::World)
                          .Field("Self", &RequestPath::Self);
const auto kFollow = TaskReflect<FollowPath>("bench.FollowPath")
                         .Base<Action>()
                         .Field("World", &FollowPath::World)
                         .Field("Self", &FollowPath::Self);

constexpr const char* kTree = R"({
  "variables": [{"name": "World", "type": "BenchArena"}, {"name": "Self", "type": "BenchMonster"}],
  "root": {"kind": "Sequence", "children": [
    {"task": "bench.RequestPath", "fields": {"World": {"variable": "World"}, "Self": {"variable": "Self"}}},
    {"task": "bench.FollowPath", "fields": {"World": {"variable": "World"}, "Self": {"variable": "Self"}}}]}})";

NavBuildInput BattleArena() {
    NavBuildInput input;
    input.Ground.push_back({{0, -0.5f, 0}, {20, 0.5f, 20}});
    // Pillars and walls in a regular pattern, as the PvE arenas have.
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            if ((i + j) % 2 == 0) input.Obstacles.push_back({{i * 7.0f, 1, j * 7.0f}, {1, 1, 1}});
        }
    }
    input.Obstacles.push_back({{0, 1, 12}, {8, 1, 0.5f}, 30});
    return input;
}

// `knock` is how far each monster is shoved aside every frame (alternating left and right).
void RunMonsters(benchmark::State& state, float knock) {
    Arena arena;
    arena.Mesh = NavMesh::Load(BuildNavMesh(BattleArena()));
    if (!arena.Mesh) {
        state.SkipWithError("arena navmesh failed");
        return;
    }
    arena.Crowd = std::make_unique<NavCrowd>(*arena.Mesh, kMonsters);
    std::string error;
    const auto definition = ParseTreeAsset(kTree, error);
    std::vector<Monster> monsters(kMonsters);
    std::vector<std::unique_ptr<Tree>> trees;
    for (int i = 0; i < kMonsters; ++i) {
        Monster& m = monsters[static_cast<std::size_t>(i)];
        m.Position = {-17.0f + (i % 8) * 4.5f, 0, -17.0f + (i / 8) * 4.5f};
        m.Agent = *arena.Crowd->AddAgent(m.Position, {});
        trees.push_back(Tree::Create(*definition, static_cast<std::uint32_t>(i), error));
        trees.back()->SetVariableValue<Arena*>("World", &arena);
        trees.back()->SetVariableValue<Monster*>("Self", &m);
        trees.back()->EnableBehavior();
    }
    float side = knock;
    for (auto _ : state) {
        for (auto& tree : trees) tree->Tick();
        arena.Crowd->Update(kDt);
        side = -side;
        for (Monster& m : monsters) {
            m.Position = m.Position + arena.Crowd->CalculateMovementDelta(m.Agent, kDt) + Vector3{side, 0, 0};
            arena.Crowd->SetPosition(m.Agent, m.Position);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMonsters);
}

void MonstersFrame(benchmark::State& state) {
    RunMonsters(state, 0);
}
BENCHMARK(MonstersFrame)->Unit(benchmark::kMicrosecond);

void MonstersFrameKnockedAside(benchmark::State& state) {
    RunMonsters(state, 0.6f);  // beyond the agents' radius of 0.5
}
BENCHMARK(MonstersFrameKnockedAside)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tumbleroo::bench::RunWithRatios(argc, argv, {{"MonstersFrame", "MonstersFrameKnockedAside"}});
}
