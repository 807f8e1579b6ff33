// The timed events of the action data played on real units: a hero's shotgun shot places its
// muzzle flash and casing, plays its sound, switches its flag and shakes the battle camera, once each;
// the settings take the casing and the shake away; a delayed removal outlives a unit destroyed
// before it fires.
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/Resources.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/ui/Camera.h"
#include "src/combat/WeightedPick.h"
#include "src/core/options/OptionsHelper.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/data/ItemTables.h"
#include "src/units/CameraControl.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"
#include "tests/src/units/UnitFixture.h"

namespace {

class ActionEventsTest : public tumbleroo::test::UnitFixture {
protected:
    void SetUp() override {
        // The order matters: Record looks its pools up by name, so Core/Pools has to be made
        // before it runs.
        Mount();
        game::OptionsHelper::Quality(2);
        Make("Core/Pools");
        Record("PoolPrefab", "Fx/");
        Record("PoolAudio", "Sound/");
        Make("Core/CameraRig");
    }

    // Every object a pool makes, by template name: a spawn that fires twice within an effect's time
    // makes a second object.
    void Record(const std::string& poolName, const std::string& folder) {
        engine::SpawnPool* pool = world.Get<engine::PoolManager>().Find(poolName);
        ASSERT_NE(pool, nullptr);
        pool->SetFactory([this, folder, pool](const std::string& name) -> engine::GameObject* {
            // The count goes up before the template is looked up, so a spawn whose template is
            // missing is still recorded. An object the pool hands out again without making a new
            // one is not.
            made[name]++;
            auto found = world.Get<engine::Resources>().Load<engine::ObjectTemplate>(folder + name);
            return found ? engine::Instantiate(*found, &pool->transform()) : nullptr;
        });
    }

    // The hero with its shotgun in hand, in view, in the shotgun's action group.
    engine::GameObject& ArmedHero() {
        engine::GameObject& hero = Make("Hero_1001");
        game::Unit& unit = UnitOf(hero);
        engine::Transform* slot = hero.transform().Find("WeaponSlot_Hand");
        engine::Transform* model = game::PoolPrefabHelper::SpawnPrefab("Weapon_5002", *slot);
        auto* weapon = model->GetComponent<game::WeaponBase>();
        weapon->Owner(unit.shared_from_this());
        // Item 5002 is the same number as in the weapon prefab and in the Audio_Shot_5002 sound
        // that the tests expect.
        weapon->ItemBase(game::ItemBaseManager::Instance().GetItem(5002));
        weapon->SetMain(*slot);
        unit.MainWeapon(weapon);
        unit.IsVisible = true;
        EXPECT_TRUE(StatusOf(hero).ChangeActionGroup(2));
        Frame();  // the local hero's first placement, with its revive protection
        // Whatever the setup and the first frame spawned is forgotten here, so the tests count
        // only what the shot makes.
        made.clear();
        return hero;
    }

    // Fires the shot and watches it to its end: how far the camera was shaken off its rest, and
    // whether attacking was held off in between.
    struct Shot {
        float shake = 0;
        bool heldOff = false;
    };
    Shot FireShot(engine::GameObject& hero) {
        Frame();
        engine::Transform& camera = game::CameraControl::Instance()->Camera()->transform();
        hero.GetComponent<engine::Animator>()->Play("A0000", 1, 0);
        Shot shot;
        const double end = Now() + 0.35;
        while (Now() < end) {
            Frame();
            // The camera rests at its local origin, so the length of its local position is the
            // distance it was shaken. The maximum is kept because the shake has settled again by
            // the end.
            shot.shake = std::max(shot.shake, camera.localPosition().Magnitude());
            // Once attacking was blocked in any frame this stays true, while the tests ask
            // CanAttack again afterwards to see the block lifted.
            shot.heldOff |= !StatusOf(hero).CanAttack();
        }
        return shot;
    }

    std::map<std::string, int> made;
};

TEST_F(ActionEventsTest, AShotPlaysEachOfItsEventsOnce) {
    engine::GameObject& hero = ArmedHero();
    const Shot shot = FireShot(hero);
    // The whole map is compared, so an unexpected kind of effect fails the test just as a second
    // copy would.
    EXPECT_EQ(made,
              (std::map<std::string, int>{{"Audio_Shot_5002", 1}, {"Fx_Casing_Shell", 1}, {"Fx_Flash", 1}}));
    EXPECT_GT(shot.shake, 0.01f);
    EXPECT_TRUE(shot.heldOff) << "the pump holds the next shot off";
    EXPECT_TRUE(StatusOf(hero).CanAttack()) << "and lets it go again";
    engine::Transform& camera = game::CameraControl::Instance()->Camera()->transform();
    EXPECT_LT(camera.localPosition().Magnitude(), 1e-4f) << "a shake ends where it started";
}

TEST_F(ActionEventsTest, TheLowestQualityThrowsNoCasingsAndShakeOffKeepsTheCameraStill) {
    // This overrides the quality of 2 from SetUp, and both settings are in place before the hero
    // is made and fires.
    game::OptionsHelper::Quality(0);
    game::OptionsHelper::Shake(1);
    engine::GameObject& hero = ArmedHero();
    const Shot shot = FireShot(hero);
    EXPECT_EQ(made, (std::map<std::string, int>{{"Audio_Shot_5002", 1}, {"Fx_Flash", 1}}));
    EXPECT_EQ(shot.shake, 0);
}

TEST_F(ActionEventsTest, NoMuzzleEffectsForAUnitOutOfViewOrWithoutAWeapon) {
    engine::GameObject& hero = ArmedHero();
    UnitOf(hero).IsVisible = false;
    FireShot(hero);
    // The sound does not depend on the unit being in view; only the flash and the casing drop out.
    EXPECT_EQ(made, (std::map<std::string, int>{{"Audio_Shot_5002", 1}}));

    engine::GameObject& unarmed = Make("Hero_1002");
    UnitOf(unarmed).IsVisible = true;
    ASSERT_TRUE(StatusOf(unarmed).ChangeActionGroup(2));
    Frame();
    // The first hero's sound is still in the tally, so it is emptied before the second shot. This
    // hero is in view but has no weapon, and again only the sound remains.
    made.clear();
    FireShot(unarmed);
    EXPECT_EQ(made, (std::map<std::string, int>{{"Audio_Shot_5002", 1}}));
}

class HandMountEvents : public tumbleroo::test::UnitFixture {
protected:
    HandMountEvents() {
        // Two events frame the roll: the one at 0 switches the hand mounts off, the one at 90
        // switches them on again. The data is written before Mount, so it is in place when the
        // fixture comes up.
        WriteActions(1001, R"({"ID": 1001, "ActionGroups": [{"GroupNum": 0, "ActionList": [
          {"ID": "Rolling", "Events": [
            {"TriggerTime": 0, "EventType": 4, "EventDetailData": {"type": "EventSetActive", "Active": false}},
            {"TriggerTime": 90, "EventType": 4, "EventDetailData": {"type": "EventSetActive", "Active": true}}]}]}]})");
        Mount();
    }
};

TEST_F(HandMountEvents, ARollPutsTheHandMountsAwayAndBackAndLeavesTheHolster) {
    engine::GameObject& hero = Make("Hero_1001");
    auto active = [&] {
        std::vector<bool> out;
        for (const char* slot : {"WeaponSlot_Hand", "WeaponSlot_HandAutomatic", "WeaponSlot_Holster"})
            out.push_back(hero.transform().Find(slot)->gameObject().activeSelf());
        return out;
    };
    Frame();
    hero.GetComponent<engine::Animator>()->Play("Rolling", 0, 0);
    // Three frames are enough for the first event but not for the second. The 40 further frames
    // below take the roll past both.
    Frames(3);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
    Frames(40);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));

    engine::GameObject& bare = Make("Hero_1001", {}, [](engine::GameObject& object) {
        // Only one equip slot is left, while the event handles two hand mounts. The roll then logs
        // that there are fewer than two weapon mounts, with the unit's ID.
        object.GetComponent<game::UnitInfo>()->EquipWeaponSlots.resize(1);
    });
    Frame();
    bare.GetComponent<engine::Animator>()->Play("Rolling", 0, 0);
    Frames(3);
    EXPECT_TRUE(world.LogContains("Unit: 武器挂点不足两个 UnitID:1001"));
}

// A monster kind that counts its removals in a tally that outlives it.
class RemovedUnit : public game::Unit {
public:
    RemovedUnit(game::UnitInfo& info, std::shared_ptr<std::vector<int>> tally, int name)
        : Unit(info), mTally(std::move(tally)), mName(name) {}
    // Notes the name and destroys nothing, so a second removal of the same unit would show up as a
    // second entry.
    void DestroyOnNetwork() override { mTally->push_back(mName); }

private:
    // Shared with the fixture, so the entries can still be read after the unit itself has been
    // destroyed.
    std::shared_ptr<std::vector<int>> mTally;
    int mName;
};

class RemovalEvents : public tumbleroo::test::UnitFixture {
protected:
    RemovalEvents() {
        WriteActions(2001, R"({"ID": 2001, "ActionGroups": [{"GroupNum": 0, "ActionList": [
          {"ID": "D0000", "Events": [{"TriggerTime": 0, "EventType": 6,
            "EventDetailData": {"type": "EventRemoveMyselft", "Delay": 500}}]}]}]})");
        Mount();
    }
    engine::GameObject& Monster(int name) {
        // The name doubles as the x position, so the two monsters stand apart.
        return Make("Monster_2001", {static_cast<float>(name), 0, 0},
                    [this, name](engine::GameObject& object) {
                        auto* info = object.GetComponent<game::UnitInfo>();
                        info->UnitType = static_cast<game::EUnitType>(-1);
                        info->Unit = std::make_shared<RemovedUnit>(*info, removed, name);
                    });
    }
    std::shared_ptr<std::vector<int>> removed = std::make_shared<std::vector<int>>();
};

TEST_F(RemovalEvents, ADelayedRemovalIsInRealTimeAndForgetsAUnitGoneBeforeIt) {
    engine::GameObject& kept = Monster(1);
    engine::Ref<engine::GameObject> gone = &Monster(2);
    Frame();
    // At half speed a delay of 500 ms in game time would take a full second of real time. Seeing
    // the removal by 0.6 s therefore proves that it runs on unscaled time.
    engine::Time::timeScale(0.5f);
    const double start = world.Time().unscaledTime;
    kept.GetComponent<engine::Animator>()->Play("D0000", 0, 0);
    gone->GetComponent<engine::Animator>()->Play("D0000", 0, 0);
    // Both units have to start their action, and with it the delay, before one is destroyed.
    // Otherwise nothing would be pending for the unit that is gone.
    Frames(2);
    world.Destroy(gone.Get());
    Frames(2);
    ASSERT_FALSE(gone);
    while (world.Time().unscaledTime < start + 0.45) Frame();
    // The checks at 0.45 s and 0.6 s lie on either side of the 0.5 s delay, with some room for the
    // length of a frame.
    EXPECT_TRUE(removed->empty()) << "not before its delay";
    while (world.Time().unscaledTime < start + 0.6) Frame();
    // Exactly one entry, 1, means that the kept unit was removed once and the destroyed one never.
    EXPECT_EQ(*removed, std::vector<int>{1}) << "half a second of real time, whatever the time scale";
}

TEST(WeightedPick, ADrawLandsOnTheEntryWhoseShareHoldsIt) {
    struct Case {
        std::vector<int> weights;
        int draw, index;
    };
    // Weights 100 and 300 split the draws into 0 to 99 for the first entry and 100 to 399 for the
    // second. A weight of 0 owns no draw, so {0, 50} with draw 0 gives index 1, and -1 means that
    // nothing can be picked.
    const Case cases[] = {
        {{100, 300}, 0, 0},   {{100, 300}, 99, 0}, {{100, 300}, 100, 1},
        {{100, 300}, 399, 1}, {{0, 0}, 0, -1},  // no entry has a share
        {{0, 50}, 0, 1},      {{}, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(game::WeightedPick::Index(c.weights, c.draw), c.index) << c.draw;
    EXPECT_EQ(game::WeightedPick::DrawRange(std::vector<int>{100, 300}), 400);
    // The range never falls below 1, even without any weight. The one possible draw is then 0, for
    // which Index gives -1.
    EXPECT_EQ(game::WeightedPick::DrawRange(std::vector<int>{0, 0}), 1);
    // The true sum of 4000000000 does not fit an int, so the range stops at the largest int
    // instead of wrapping to a negative number.
    EXPECT_EQ(game::WeightedPick::DrawRange(std::vector<int>{2000000000, 2000000000}), 2147483647);
}

}  // namespace
