// Weapons: the clip size with the owner's bonus, the clip filled when the item is set, the mounts,
// the reset of a model that goes back to the pool, and the supply skill that refills both clips.
#include <gtest/gtest.h>

#include "engine/pool/PoolManager.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/data/ItemTables.h"
#include "src/units/WeaponBase.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using game::WeaponBase;

// The bonus counts in thousandths of the base, and its share is rounded up. For base 7, a bonus of
// 500 gives 3.5, taken as 4, so 11; -500 gives -3.5, taken as -3, so 4. The last row would come to
// 4000000000, which an int cannot hold.
TEST(WeaponClip, TheBonusSharesOfTheBaseClipRoundUp) {
    struct Case {
        int base, bonus, maxClip;
    };
    const Case cases[] = {
        {30, 0, 30},
        {30, 500, 45},  // exactly 15: no rounding up
        {7, 500, 11},
        {12, 1, 13},
        {12, 1000, 24},
        {3, 333, 4},
        {0, 900, 0},
        {30, -500, 15},
        {7, -500, 4},                    // a negative bonus rounds toward the base
        {2000000000, 1000, 2147483647},  // held at the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeaponBase::MaxClipOf(c.base, c.bonus), c.maxClip) << c.base << " " << c.bonus;
}

// A unit kind whose clip bonus the test sets.
class BonusUnit : public game::Unit {
public:
    using Unit::Unit;
    int clipMax = 0;
    int reloads = 0;
    int GetAttrib(game::EPA idx) override { return idx == game::EPA::CLIP_MAX ? clipMax : 0; }
    // Counts without calling the base method, so a clip that changes in the supply test was
    // changed elsewhere.
    void ReloadWeapon() override { ++reloads; }
};

class WeaponTest : public tumbleroo::test::UnitFixture {
protected:
    void SetUp() override {
        Mount();
        // The pools are made before any weapon is, since Take spawns its models through them.
        Make("Core/Pools");
        hero = &Make("Hero_1001", {}, [](engine::GameObject& object) {
            auto* info = object.GetComponent<game::UnitInfo>();
            info->UnitType = static_cast<game::EUnitType>(-1);
            info->Unit = std::make_shared<BonusUnit>(*info);
        });
    }
    // The cast holds because SetUp puts a BonusUnit into the hero's UnitInfo.
    BonusUnit& Owner() { return static_cast<BonusUnit&>(UnitOf(*hero)); }
    engine::Transform& Slot(const char* name) { return *hero->transform().Find(name); }
    WeaponBase& Take(int id) {
        engine::Transform* model =
            game::PoolPrefabHelper::SpawnPrefab("Weapon_" + std::to_string(id), Slot("WeaponSlot_Hand"));
        auto* weapon = model->GetComponent<WeaponBase>();
        // The owner goes in before the item: setting the item fills the clip to its full size,
        // which includes the owner's bonus. In the other order there would be no owner whose bonus
        // could count.
        weapon->Owner(Owner().shared_from_this());
        weapon->ItemBase(game::ItemBaseManager::Instance().GetItem(id));
        return *weapon;
    }

    engine::GameObject* hero = nullptr;
};

TEST_F(WeaponTest, SettingTheItemFillsTheClipOnceAndALaterBonusRaisesOnlyTheSize) {
    Owner().clipMax = 0;
    WeaponBase& smg = Take(5003);
    EXPECT_EQ(smg.Clip(), 30);
    EXPECT_EQ(smg.Coefficient(), 100);
    // The size is worked out from the bonus of the moment, 30 + 15, while the rounds in the clip
    // stay as they were filled.
    Owner().clipMax = 500;
    EXPECT_EQ(smg.MaxClip(), 45);
    EXPECT_EQ(smg.Clip(), 30);

    WeaponBase& pistol = Take(5001);
    EXPECT_EQ(pistol.Clip(), 18) << "12 with half again";
}

TEST_F(WeaponTest, TheHolsterShowsItsPoseFromTheStartAndAReturnedModelIsBare) {
    WeaponBase& weapon = Take(5002);
    weapon.SetMain(Slot("WeaponSlot_Hand"));
    EXPECT_TRUE(weapon.IsSelect);
    EXPECT_EQ(&weapon.transform().parent()->gameObject(), &Slot("WeaponSlot_Hand").gameObject());
    auto* animator = weapon.GetComponent<engine::Animator>();
    // Starts halfway through, so the time under 0.1 further down proves that the idle pose began
    // afresh.
    animator->Play("Reload", 0, 0.5f);
    Frames(2);
    weapon.SetSub(Slot("WeaponSlot_Holster"));
    Frame();
    EXPECT_FALSE(weapon.IsSelect);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash,
              engine::Animator::StringToHash("IdleShoot"));
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);

    // The model is pooled and not destroyed, so the reference can still be read to see what was
    // reset.
    game::PoolPrefabHelper::DespawnPrefab(weapon.transform());
    EXPECT_FALSE(weapon.IsSelect);
    EXPECT_EQ(weapon.Owner(), nullptr);
    EXPECT_EQ(weapon.ItemBase(), nullptr);
    EXPECT_EQ(weapon.Clip(), 0);
    EXPECT_EQ(weapon.MaxClip(), 0);
    EXPECT_EQ(weapon.Coefficient(), 0);
}

TEST_F(WeaponTest, TheSupplySkillRefillsBothClipsOnlyForTheOwnedLocalHero) {
    for (bool localHero : {false, true}) {
        WeaponBase& main = Take(5001);
        WeaponBase& sub = Take(5004);
        Owner().MainWeapon(&main);
        Owner().SubWeapon(&sub);
        main.Clip(2);
        sub.Clip(0);
        Owner().reloads = 0;
        Owner().UnitInfo()->UnitType =
            localHero ? game::EUnitType::LOCAL_PLAYER : game::EUnitType::OTHER_PLAYER;
        // Both passes add item 3014; clearing the list keeps the first pass's from being there
        // already in the second.
        Owner().SkillPackage().Items.clear();
        Owner().AddSkillItem(3014, false);
        // clipMax is still 0 here, so full clips are the base sizes, 12 and 3.
        EXPECT_EQ(main.Clip(), localHero ? 12 : 2) << localHero;
        EXPECT_EQ(sub.Clip(), localHero ? 3 : 0) << localHero;
        EXPECT_EQ(Owner().reloads, localHero ? 1 : 0) << localHero;
    }
}

}  // namespace
