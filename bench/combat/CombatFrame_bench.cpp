// One frame of the hit volumes of a battle: 50 heroes on two sides and 200 live volumes among them,
// each holding the units its trigger touches. Measured apart:
// - PhysicsStep: the physics step that gathers the volumes' contacts;
// - VolumeFrame: the volumes' frame steps without a hit check (end test, following, ticks);
// - HitResolution: the same frame steps with one hit check per volume (filter, damage, knock-back,
//   hurt, buff for every unit struck);
// - WholeFrame: a whole world frame, for scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/StandingSphere.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "src/combat/HitDefinition.h"
#include "src/combat/HitDefinitionPoolManager.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace {

using engine::Vector3;

constexpr int kUnits = 50;
constexpr int kVolumes = 200;
constexpr float kFrame = 1.0f / 30.0f;

// A hero with plain attributes; what a hit reports to it costs nothing beyond the call.
class BenchUnit : public game::Unit {
public:
    using Unit::Unit;
    int GetAttrib(game::EPA idx) override {
        switch (idx) {
            case game::EPA::HITDEFINITION_SCALE:
                return 1000;
            case game::EPA::DAMAGE:
                return 120;
            case game::EPA::DEFENSE:
                return 100;
            case game::EPA::CRITICAL:
                return 200;
            case game::EPA::CRITICAL_DAMAGE:
                return 500;
            case game::EPA::HP_MAX:
                return 1000;
            case game::EPA::HP_CURRENT:
                return 800;
            default:
                return 0;
        }
    }
    bool IsMine() const override { return true; }
    void Hurt(Unit*, int damage, game::ECombatResult) override { benchmark::DoNotOptimize(damage); }
    void AddBuff(int id) override { benchmark::DoNotOptimize(id); }
};

class Battle {
public:
    // hitCount: ticks over a volume's lifetime; 0 never checks, -1 checks 30 times a second.
    explicit Battle(int hitCount) : mScope(mWorld) {
        mWorld.Get<engine::Random>().Seed(1);
        mWorld.Get<engine::Resources>().Mount(TUMBLEROO_BUILT_CONTENT_DIR);
        auto hero = mWorld.Get<engine::Resources>().Load<engine::ObjectTemplate>("Hero_1001");
        if (!hero) return;
        std::vector<game::Unit*> units;
        for (int i = 0; i < kUnits; ++i) {
            const Vector3 at{float(i % 10) * 2.0f - 9, 0, float(i / 10) * 2.0f - 4};
            engine::GameObject* object =
                engine::Instantiate(*hero, at, engine::Quaternion::Identity(), [i](engine::GameObject& o) {
                    auto* info = o.GetComponent<game::UnitInfo>();
                    info->UnitType = static_cast<game::EUnitType>(-1);
                    info->UnitCamp = i % 2 ? game::EUnitCamp::ENEMY : game::EUnitCamp::FRIEND;
                    info->AddUnitManager = false;
                    info->Unit = std::make_shared<BenchUnit>(*info);
                });
            object->GetComponent<engine::Rigidbody>()->useGravity(false);
            units.push_back(object->GetComponent<game::UnitInfo>()->Unit.get());
        }
        // Standing spheres that strike every unit inside at each tick.
        game::Data::AttackDef def = tumbleroo::bench::StandingSphere(hitCount);
        def.AttackeeLash = {0, 0, -1000};
        def.AttackeeTime = 100;
        def.BuffID = 1;
        auto& pool = game::HitDefinitionPoolManager::Instance();
        for (int i = 0; i < kVolumes; ++i) {
            game::HitDefinition* volume = pool.Spawn(def.FramType);
            if (!volume) return;
            game::Unit& owner = *units[static_cast<std::size_t>(i % kUnits)];
            const Vector3 at{float(i % 20) - 9.5f, 1, float(i / 20) - 4.5f};
            volume->Bind(def, owner, at, engine::Quaternion::Identity());
            mVolumes.push_back(volume);
        }
        mWorld.RunFor(0.3, kFrame);  // contacts gathered, every volume running
        mReady = true;
    }

    bool Ready() const { return mReady; }
    engine::World& World() { return mWorld; }
    void StepVolumes() {
        for (game::HitDefinition* volume : mVolumes) volume->Update();
    }

private:
    engine::World mWorld;
    engine::World::Scope mScope;
    std::vector<game::HitDefinition*> mVolumes;
    bool mReady = false;
};

void PhysicsStep(benchmark::State& state) {
    Battle battle(0);
    if (!battle.Ready()) return state.SkipWithError("no hero template");
    auto& physics = battle.World().Get<engine::PhysicsWorld>();
    for (auto _ : state) physics.PhysicsStep(0.02f);
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

void VolumeFrame(benchmark::State& state) {
    Battle battle(0);
    if (!battle.Ready()) return state.SkipWithError("no hero template");
    for (auto _ : state) battle.StepVolumes();
    state.SetItemsProcessed(state.iterations() * kVolumes);
}
BENCHMARK(VolumeFrame)->Unit(benchmark::kMicrosecond);

void HitResolution(benchmark::State& state) {
    // 30 ticks a second: one due at every frame of 1/30 s, for as long as the bench runs.
    Battle battle(-1);
    if (!battle.Ready()) return state.SkipWithError("no hero template");
    for (auto _ : state) battle.StepVolumes();
    state.SetItemsProcessed(state.iterations() * kVolumes);
}
BENCHMARK(HitResolution)->Unit(benchmark::kMicrosecond);

void WholeFrame(benchmark::State& state) {
    Battle battle(-1);
    if (!battle.Ready()) return state.SkipWithError("no hero template");
    for (auto _ : state) battle.World().Step(kFrame);
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tumbleroo::bench::RunWithRatios(
        argc, argv, {{"HitResolution", "VolumeFrame"}, {"HitResolution", "PhysicsStep"}});
}
