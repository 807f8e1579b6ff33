/*
 * Checks how a pool hands out, takes back and reuses instances, with a fixture that builds one
 * pool holding one inactive template with a child. Two probe behaviours count the notices, one
 * through an interface on the root and one through methods registered by name on the child, so
 * both routes are covered. A returned instance stays alive under the pool, and the next spawn of
 * that name gets the same object, which is why the tests compare pointers and running counts. Time
 * passes only when a test calls Run or Frame, so delayed returns and destruction take effect
 * there.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/PoolNotice.h"
#include "engine/pool/SpawnPool.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Hears the pool through the interface; counts what it heard and where it woke.
struct TrailProbe : Behaviour, IPoolNotice {
    int spawned = 0, despawned = 0, awakes = 0;
    // Position at the moment of waking, kept to show that the pose is set before Awake and not
    // after it.
    Vector3 wokeAt;
    void Awake() override {
        ++awakes;
        wokeAt = transform().position();
    }
    void OnSpawned(SpawnPool&) override { ++spawned; }
    void OnDespawned(SpawnPool&) override { ++despawned; }
};
// Hears it through methods registered by name.
struct CasingProbe : Behaviour {
    int spawned = 0, despawned = 0;
    void OnSpawned() { ++spawned; }
    void OnDespawned() { ++despawned; }
};

// No methods are registered here, so the notices can reach this probe only through IPoolNotice.
const auto kTrail = Reflect<TrailProbe>("TrailProbe").Base<Behaviour>();
// CasingProbe does not implement IPoolNotice, so these two registered names are the pool's only
// way to reach it; renaming one would silence that notice.
const auto kCasing = Reflect<CasingProbe>("CasingProbe")
                         .Base<Behaviour>()
                         .Method("OnSpawned", &CasingProbe::OnSpawned)
                         .Method("OnDespawned", &CasingProbe::OnDespawned);

class Pool : public tumbleroo::test::WorldFixture {
protected:
    void SetUp() override {
        GameObject& poolObject = GameObject::Create("PoolPrefab");
        pool = &poolObject.AddComponent<SpawnPool>();
        // Set after AddComponent, so the manager must find the pool by a name it did not have when
        // it was added.
        pool->poolName = "PoolPrefab";
        GameObject& fx = GameObject::Create("Fx_Hit");
        fx.AddComponent<TrailProbe>();
        GameObject& child = GameObject::Create("Casing");
        // The probe sits on a child, so a notice sent to the root object alone would not be
        // counted.
        child.transform().SetParent(&fx.transform());
        child.AddComponent<CasingProbe>();
        // The template is switched off before it is handed over, yet the instances spawned from it
        // must come out active.
        fx.SetActive(false);
        pool->AddPrototype("Fx_Hit", fx);
    }
    SpawnPool* pool = nullptr;
};

TEST_F(Pool, PoolsAreFoundByNameAndSpawnAtThePoseAsked) {
    ASSERT_EQ(world.Get<PoolManager>().Find("PoolPrefab"), pool);
    EXPECT_FALSE(world.Get<PoolManager>().Contains("PoolAudio"));

    GameObject& unit = GameObject::Create("Unit");
    // The offset and the scale of 2 make local and world values differ: local (0, 1, 0) under this
    // parent is world (10, 2, 0).
    unit.transform().position({10, 0, 0});
    unit.transform().localScale({2, 2, 2});
    Quaternion turn = Quaternion::Euler(0, 90, 0);

    Transform* world_ = pool->Spawn("Fx_Hit", {1, 2, 3}, turn);
    ASSERT_NE(world_, nullptr);
    EXPECT_EQ(world_->parent(), nullptr);
    EXPECT_EQ(world_->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(world_->gameObject().activeInHierarchy());
    EXPECT_EQ(world_->gameObject().GetComponent<TrailProbe>()->wokeAt, Vector3(1, 2, 3));  // woke where used

    // With a parent the position is taken as local, and the scale is one in local terms whatever
    // the parent's scale is.
    Transform* local = pool->Spawn("Fx_Hit", {0, 1, 0}, Quaternion::Identity(), unit.transform());
    EXPECT_EQ(local->parent(), &unit.transform());
    EXPECT_EQ(local->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(local->localScale(), Vector3::One());

    // Leaves a mark on the instance before its return, to show below what a reuse resets and what
    // it keeps.
    local->localScale({3, 3, 3});
    pool->Despawn(*local);
    Transform* parentOnly = pool->Spawn("Fx_Hit", unit.transform());
    EXPECT_EQ(parentOnly, local);  // reused
    EXPECT_EQ(parentOnly->localPosition(), Vector3::Zero());
    EXPECT_EQ(parentOnly->localScale(), Vector3(3, 3, 3));  // the parent-only form leaves the scale

    // An unknown name gives null and a log line instead of an exception.
    EXPECT_EQ(pool->Spawn("Fx_Missing"), nullptr);
    EXPECT_TRUE(world.LogContains("SpawnPool: PoolPrefab has no template Fx_Missing"));
}

TEST_F(Pool, SpawnAndDespawnNoticesReachEveryBehaviour) {
    Transform* fx = pool->Spawn("Fx_Hit");
    auto* trail = fx->gameObject().GetComponent<TrailProbe>();
    // The argument names the child that carries the component.
    auto* casing = fx->gameObject().GetComponent<CasingProbe>("Casing");
    EXPECT_EQ(trail->spawned, 1);
    EXPECT_EQ(casing->spawned, 1);
    EXPECT_TRUE(pool->Despawn(*fx));
    EXPECT_EQ(trail->despawned, 1);
    EXPECT_EQ(casing->despawned, 1);
    EXPECT_FALSE(fx->gameObject().activeSelf());
    // A returned instance is parked under the pool's own transform, inactive, until it is spawned
    // again.
    EXPECT_TRUE(fx->IsChildOf(pool->transform()));
    EXPECT_FALSE(pool->IsSpawned(*fx));
    EXPECT_FALSE(pool->Despawn(*fx));  // a second return is refused and changes nothing
    EXPECT_EQ(trail->despawned, 1);
    pool->Spawn("Fx_Hit");
    EXPECT_EQ(trail->spawned, 2);
    EXPECT_EQ(trail->awakes, 1);  // the same object, woken once
}

TEST_F(Pool, DelayedDespawnIsCancelledByAnEarlierReturnAndNeverTakesALaterSpawn) {
    Transform* fx = pool->Spawn("Fx_Hit");
    EXPECT_TRUE(pool->Despawn(*fx, 1));
    // The delay is 1 second: at 0.5 the instance is still out, and at 0.5 + 0.55 = 1.05 it is
    // back.
    Run(0.5);
    EXPECT_TRUE(pool->IsSpawned(*fx));
    Run(0.55);
    EXPECT_FALSE(pool->IsSpawned(*fx));

    // Returned early, then handed out again: the old delayed return must not take the new spawn.
    fx = pool->Spawn("Fx_Hit");
    pool->Despawn(*fx, 1);
    Run(0.2);
    pool->Despawn(*fx);
    Transform* again = pool->Spawn("Fx_Hit");
    EXPECT_EQ(again, fx);
    // The cancelled return had 0.8 seconds left, so 2 seconds go well past the moment it would
    // have fired.
    Run(2);
    EXPECT_TRUE(pool->IsSpawned(*again));
    // One from the first delayed return and one from the early return; a third would mean the old
    // timer took the new spawn.
    EXPECT_EQ(again->gameObject().GetComponent<TrailProbe>()->despawned, 2);

    // Delays of 0 or less return at once.
    pool->Despawn(*again, -1);
    EXPECT_FALSE(pool->IsSpawned(*again));
}

TEST_F(Pool, InstancesDestroyedBehindThePoolsBackAreForgotten) {
    Transform* a = pool->Spawn("Fx_Hit");
    Transform* b = pool->Spawn("Fx_Hit");
    // b is destroyed while this return is still pending, a with none pending, so both cases are
    // covered.
    pool->Despawn(*b, 0.5f);
    // Read now, because the object must not be touched once it has been destroyed.
    int aId = a->gameObject().GetInstanceID();
    world.Destroy(&a->gameObject());
    world.Destroy(&b->gameObject());
    Frame();
    EXPECT_EQ(world.FindObject(aId), nullptr);
    EXPECT_EQ(pool->SpawnedCount(), 0);
    Run(1);  // the pending return of b finds nothing and does nothing
    Transform* c = pool->Spawn("Fx_Hit");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool->SpawnedCount(), 1);
    // Neither destroyed instance may count as available; otherwise a later spawn could hand out a
    // dead object.
    EXPECT_EQ(pool->DespawnedCount("Fx_Hit"), 0);
}

TEST_F(Pool, AFactoryMakesWhatThePoolHasNoPrototypeFor) {
    GameObject& audioPool = GameObject::Create("PoolAudio");
    auto& sounds = audioPool.AddComponent<SpawnPool>();
    sounds.poolName = "PoolAudio";
    int made = 0;
    // The lambda refers to a local by reference, so the factory must not be called after this test
    // body ends.
    sounds.SetFactory([&](const std::string& name) {
        ++made;
        return name == "Audio_Hit" ? &GameObject::Create(name) : nullptr;
    });
    EXPECT_EQ(world.Get<PoolManager>().Find("PoolAudio"), &sounds);
    Transform* s = sounds.Spawn("Audio_Hit", {1, 0, 0}, Quaternion::Identity());
    ASSERT_NE(s, nullptr);
    sounds.Despawn(*s);
    EXPECT_EQ(sounds.Spawn("Audio_Hit"), s);
    // The second spawn took the returned instance, so the factory ran once. This is checked before
    // the next line, which asks the factory again.
    EXPECT_EQ(made, 1);
    // A null from the factory becomes a null from Spawn.
    EXPECT_EQ(sounds.Spawn("Audio_None"), nullptr);
}

}  // namespace
