/*
 * Drives the prefab and audio pool helpers and checks what a spawn, a despawn and a missing pool
 * leave behind. The fixture mounts content, makes Core/Pools and adds a moved, turned and scaled
 * parent, so that a local pose cannot pass for a world pose. The tests spawn through the static
 * helpers, then ask PoolManager for the pool by name to see whether it still counts an instance as
 * spawned. Despawned instances are reused, so two tests compare pointers to prove that a second
 * spawn returned the first object.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/Renderer.h"
#include "src/core/pools/PoolAudioHelper.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "tests/src/core/audio/ContentFixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using game::PoolAudioHelper;
using game::PoolPrefabHelper;

class PoolHelpers : public tumbleroo::test::ContentFixture {
protected:
    void SetUp() override {
        // The content is mounted before Make asks for Core/Pools by its content path.
        Mount();
        Make("Core/Pools");
        unit = &engine::GameObject::Create("Unit").transform();
        // No part of this pose is the identity. A child at local {0, 1, 0} stands at world {10, 2,
        // 5}: scaled by 2, unchanged by the turn about Y, then moved. A helper that mixed up the
        // two spaces would therefore miss the expected values.
        unit->position({10, 0, 5});
        unit->rotation(Quaternion::Euler(0, 90, 0));
        unit->localScale({2, 2, 2});
    }
    // Find's result is dereferenced unchecked, so the pool must exist; tests about its presence
    // call Find themselves.
    engine::SpawnPool& Pool(const char* name) { return *world.Get<engine::PoolManager>().Find(name); }

    Transform* unit = nullptr;
};

// Measures the length of the difference, so errors on the axes add up: 6e-5 on all three gives
// about 1.04e-4 and fails.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).Magnitude() < 1e-4f;
}
// q and -q are the same rotation although their dot product is -1, hence the absolute value. For
// unit quaternions the dot is the cosine of half the angle between them, so this limit lets
// through about half a degree.
bool Near(Quaternion a, Quaternion b) {
    return std::abs(Quaternion::Dot(a, b)) > 1 - 1e-5f;
}

TEST_F(PoolHelpers, EverySpawnFormPlacesTheInstanceAsAsked) {
    const Quaternion turn = Quaternion::Euler(0, 45, 0);
    struct Case {
        const char* form;
        // Held as a function so that the spawn happens in the loop below, under the trace of its
        // own case, and not while the table is being built.
        std::function<Transform*()> spawn;
        bool underUnit;
        Vector3 position;  // local under the unit, else world
        Quaternion rotation;
    };
    // One entry per call form. No case despawns its instance, so a later case with the same name
    // is not handed an object that an earlier one returned. Forms that take no rotation expect the
    // identity, and those that take no position expect the origin of their space.
    const Case cases[] = {
        {"prefab local pose",
         [&] {
             return PoolPrefabHelper::SpawnPrefab("Fx_Dead", {0, 1, 0}, turn, *unit);
         },
         true,
         {0, 1, 0},
         turn},
        {"prefab world pose",
         [&] {
             return PoolPrefabHelper::SpawnPrefab("Fx_Dead", {1, 2, 3}, turn);
         },
         false,
         {1, 2, 3},
         turn},
        {"prefab parent only",
         [&] { return PoolPrefabHelper::SpawnPrefab("Fx_Dead", *unit); },
         true,
         {0, 0, 0},
         Quaternion::Identity()},
        {"prefab position",
         [&] {
             return PoolPrefabHelper::SpawnPrefab("Fx_Dead", Vector3{4, 5, 6});
         },
         false,
         {4, 5, 6},
         Quaternion::Identity()},
        {"audio origin",
         [&] { return PoolAudioHelper::SpawnPrefab("Audio_Hit"); },
         false,
         {0, 0, 0},
         Quaternion::Identity()},
        {"audio pose",
         [&] {
             return PoolAudioHelper::SpawnPrefab("Audio_Hit", {7, 0, 1}, turn);
         },
         false,
         {7, 0, 1},
         turn},
        {"audio position",
         [&] {
             return PoolAudioHelper::SpawnPrefab("Audio_Hit", Vector3{0, 3, 0});
         },
         false,
         {0, 3, 0},
         Quaternion::Identity()},
    };
    for (const Case& c : cases) {
        // The checks are shared by all cases, so a failure needs the form's name to tell which one
        // broke.
        SCOPED_TRACE(c.form);
        Transform* t = c.spawn();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->gameObject().activeInHierarchy());
        if (c.underUnit) {
            // Under the unit only the local pose can be compared with the case, since the world
            // pose also contains the unit's own position, turn and scale.
            EXPECT_EQ(t->parent(), unit);
            EXPECT_TRUE(Near(t->localPosition(), c.position));
            EXPECT_TRUE(Near(t->localRotation(), c.rotation));
        } else {
            EXPECT_EQ(t->parent(), nullptr);
            EXPECT_TRUE(Near(t->position(), c.position));
            EXPECT_TRUE(Near(t->rotation(), c.rotation));
        }
    }
    // The text means "resource pool" and is part of the message logged when a pool cannot be
    // found.
    EXPECT_FALSE(world.LogContains("资源池"));
}

// The scale serves as a mark on the instance: set to 3 before a despawn, it survives a spawn that
// names only a parent and goes back to 1 on a spawn with a pose. Whoever uses the parent-only form
// gets the scale that the last user left.
TEST_F(PoolHelpers, OnlyTheFormWithAPoseResetsTheScale) {
    Transform* fx = PoolPrefabHelper::SpawnPrefab("Fx_Dead", Vector3::Zero(), Quaternion::Identity(), *unit);
    EXPECT_TRUE(Near(fx->localScale(), Vector3::One()));
    fx->localScale({3, 3, 3});
    // The instance has to go back before the next spawn; while it is out, the pool has no reason
    // to hand out the same object, and the scale check would prove nothing.
    PoolPrefabHelper::DespawnPrefab(*fx);
    Transform* again = PoolPrefabHelper::SpawnPrefab("Fx_Dead", *unit);
    ASSERT_EQ(again, fx);  // the same object, reused
    EXPECT_TRUE(Near(again->localScale(), {3, 3, 3}));
    PoolPrefabHelper::DespawnPrefab(*again);
    again = PoolPrefabHelper::SpawnPrefab("Fx_Dead", Vector3::Zero(), Quaternion::Identity(), *unit);
    EXPECT_TRUE(Near(again->localScale(), Vector3::One()));
}

TEST_F(PoolHelpers, ASecondDespawnOrAForeignObjectIsLoggedAndLeftAlone) {
    Transform* fx = PoolPrefabHelper::SpawnPrefab("Fx_Dead", Vector3::Zero());
    PoolPrefabHelper::DespawnPrefab(*fx);
    EXPECT_FALSE(fx->gameObject().activeSelf());
    // A despawned instance is parked under the pool's own transform, not left where it was
    // spawned.
    EXPECT_TRUE(fx->IsChildOf(Pool("PoolPrefab").transform()));
    // After the first despawn the pool no longer counts the instance as spawned, so the second one
    // is answered like a foreign object.
    PoolPrefabHelper::DespawnPrefab(*fx);
    // The message names the object and the pool, and says that the object was not instantiated
    // through that pool.
    EXPECT_TRUE(world.LogContains("PoolPrefabHelper: [Fx_Dead]资源未通过[PoolPrefab]实例!"));

    engine::GameObject& stranger = engine::GameObject::Create("Stranger");
    PoolAudioHelper::DespawnPrefab(stranger.transform(), 1);
    EXPECT_TRUE(world.LogContains("PoolAudioHelper: [Stranger]资源未通过[PoolAudio]实例!"));
    // An effect of the other pool is not this pool's either.
    Transform* sound = PoolAudioHelper::SpawnPrefab("Audio_Hit");
    PoolPrefabHelper::DespawnPrefab(*sound);
    EXPECT_TRUE(world.LogContains("PoolPrefabHelper: [Audio_Hit]资源未通过[PoolPrefab]实例!"));
    // Outlasts the 1 second delay given for the stranger, so a despawn that had been scheduled in
    // spite of the message would show by now.
    Run(1.5);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(stranger.transform().parent(), nullptr);
    EXPECT_TRUE(sound->gameObject().activeSelf());
    EXPECT_TRUE(Pool("PoolAudio").IsSpawned(*sound));
}

TEST_F(PoolHelpers, ADelayedDespawnWaitsItsTimeAndNoDelayReturnsAtOnce) {
    Transform* sound = PoolAudioHelper::SpawnPrefab("Audio_UpLevel", unit->position());
    PoolAudioHelper::DespawnPrefab(*sound, 3);
    // The two runs bracket the 3 second delay: still spawned at 2.9, returned by 3.05.
    Run(2.9);
    EXPECT_TRUE(Pool("PoolAudio").IsSpawned(*sound));
    Run(0.15);
    EXPECT_FALSE(Pool("PoolAudio").IsSpawned(*sound));
    EXPECT_TRUE(sound->IsChildOf(Pool("PoolAudio").transform()));

    // Zero and negative delays both mean now. No frame runs between the despawn and the checks, so
    // the return has to happen inside the call.
    for (float delay : {0.0f, -1.0f}) {
        Transform* fx = PoolPrefabHelper::SpawnPrefab("Fx_UpLevel", *unit);
        PoolPrefabHelper::DespawnPrefab(*fx, delay);
        EXPECT_FALSE(Pool("PoolPrefab").IsSpawned(*fx));
        EXPECT_TRUE(fx->IsChildOf(Pool("PoolPrefab").transform()));
    }
}

TEST_F(PoolHelpers, WithoutThePoolSpawnsYieldNoneAndEverythingIsLogged) {
    engine::World bare;
    // While the scope lives, the helpers and GameObject::Create work on the bare world instead of
    // the fixture's world, which has the pools.
    engine::World::Scope scope(bare);
    bare.CaptureLog(true);
    engine::GameObject& go = engine::GameObject::Create("Fx_Dead");
    EXPECT_EQ(PoolPrefabHelper::SpawnPrefab("Fx_Dead", go.transform()), nullptr);
    EXPECT_TRUE(bare.LogContains("PoolPrefabHelper: 找不到资源池[PoolPrefab]!"));
    EXPECT_EQ(PoolAudioHelper::SpawnPrefab("Audio_Hit"), nullptr);
    EXPECT_TRUE(bare.LogContains("PoolAudioHelper: 找不到资源池[PoolAudio]!"));
    // Despawning logs the same text as spawning, so the earlier lines must go or the next checks
    // would pass on them.
    bare.ClearCapturedLog();
    PoolPrefabHelper::DespawnPrefab(go.transform());
    // The delay does not put off the message: it is expected without any time having run.
    PoolAudioHelper::DespawnPrefab(go.transform(), 2);
    EXPECT_TRUE(bare.LogContains("PoolPrefabHelper: 找不到资源池[PoolPrefab]!"));
    EXPECT_TRUE(bare.LogContains("PoolAudioHelper: 找不到资源池[PoolAudio]!"));
    EXPECT_TRUE(go.activeSelf());
}

TEST_F(PoolHelpers, AReusedEffectStartsWithAnEmptyTrail) {
    Transform* fx = PoolPrefabHelper::SpawnPrefab("Fx_UpLevel", Vector3::Zero());
    auto* trail = fx->gameObject().GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    // Two points give the trail something to lose. Left in place, they would draw a streak from
    // the old spot to the new one at {5, 0, 5}.
    trail->AddPosition({0, 0, 0});
    trail->AddPosition({0, 1, 0});
    PoolPrefabHelper::DespawnPrefab(*fx);
    Transform* again = PoolPrefabHelper::SpawnPrefab("Fx_UpLevel", {5, 0, 5}, Quaternion::Identity());
    // The trail pointer was taken from the first spawn, so the count below says something about
    // the second only if both are the same object.
    ASSERT_EQ(again, fx);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(PoolHelpers, ThePoolsOutliveASceneChange) {
    Transform* sound = PoolAudioHelper::SpawnPrefab("Audio_Hit");
    world.ReplaceScene();
    Frame();
    EXPECT_NE(world.Get<engine::PoolManager>().Find("PoolPrefab"), nullptr);
    ASSERT_NE(world.Get<engine::PoolManager>().Find("PoolAudio"), nullptr);
    (void)sound;  // a root instance goes with the scene; the pool forgets it
    EXPECT_NE(PoolAudioHelper::SpawnPrefab("Audio_Hit"), nullptr);
}

// Every effect the tables name, and the level-up and death effects, spawns from the pool.
TEST_F(PoolHelpers, EveryEffectTheContentNamesIsInThePool) {
    // These two are not read from the table, so they are listed by hand. The set drops names that
    // several rows share.
    std::set<std::string> names = {"Fx_UpLevel", "Fx_Dead"};
    std::ifstream buffs(std::string(TUMBLEROO_SOURCE_DIR) + "/content/tables/BuffBase.json");
    ASSERT_TRUE(buffs);
    // Both fields are optional. A missing, non-string or empty value is skipped, and the type is
    // tested before the value is read because get<std::string> throws on other types.
    for (const auto& row : nlohmann::json::parse(buffs))
        for (const char* field : {"KeepEffect", "TriggerEffect"})
            if (row.contains(field) && row[field].is_string() && !row[field].get<std::string>().empty())
                names.insert(row[field].get<std::string>());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Transform* fx = PoolPrefabHelper::SpawnPrefab(name, Vector3::Zero());
        ASSERT_NE(fx, nullptr);
        // The instance carries the plain prefab name with nothing appended.
        EXPECT_EQ(fx->gameObject().name(), name);
    }
    for (const char* sound : {"Audio_Hit", "Audio_UpLevel", "Audio_Dead"}) {
        SCOPED_TRACE(sound);
        Transform* t = PoolAudioHelper::SpawnPrefab(sound);
        ASSERT_NE(t, nullptr);
        auto* source = t->gameObject().GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isPlaying());  // a pooled sound plays each time it is handed out
    }
}

}  // namespace
