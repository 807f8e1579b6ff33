// The registry of a scene's units, filled by the units made from their real templates as their
// objects come and go, and the unit's own life: camp, death and revive.
#include <gtest/gtest.h>

#include "src/units/UnitManager.h"
#include "src/units/UnitNotices.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using game::EUnitCamp;
using game::UnitManager;

class UnitRegistry : public tumbleroo::test::UnitFixture {
protected:
    // The hooks are in place before any test makes a unit, so the first registration is heard too.
    UnitRegistry() {
        Mount();
        game::UnitNotices::Instance().AddUnit = [this](game::Unit& unit) { announced.push_back(&unit); };
        game::UnitNotices::Instance().OnDead = [this](game::Unit& unit) { died.push_back(&unit); };
    }
    // Keeps the order of the list, so each comparison checks both who is registered and in which
    // order.
    std::vector<game::Unit*> Raw(const UnitManager::UnitList& list) {
        std::vector<game::Unit*> out;
        for (const auto& unit : list) out.push_back(unit.get());
        return out;
    }
    std::vector<game::Unit*> announced, died;
};

TEST_F(UnitRegistry, UnitsRegisterByCampAsTheirObjectsComeAndGo) {
    engine::GameObject& hero = Make("Hero_1001");
    engine::GameObject& slime = Make("Monster_2001", {3, 0, 0});
    engine::GameObject& mushroom = Make("Monster_2002", {-3, 0, 0});
    engine::GameObject& pet = Make("Pet_3000", {1, 0, 0});
    game::Unit *h = &UnitOf(hero), *s = &UnitOf(slime), *m = &UnitOf(mushroom);
    auto& registry = UnitManager::Instance();

    // The lists keep the order in which the units were made, and the full list holds both camps.
    EXPECT_EQ(Raw(registry.UnitInfos()), (std::vector<game::Unit*>{h, s, m}));
    EXPECT_EQ(Raw(registry.FriendInfos()), (std::vector<game::Unit*>{h}));
    EXPECT_EQ(Raw(registry.EnemyInfos()), (std::vector<game::Unit*>{s, m}));
    EXPECT_EQ(registry.LocalPlayer().get(), h) << "a hero without a room is this client's";
    EXPECT_EQ(announced, (std::vector<game::Unit*>{h, s, m})) << "the pet does not register";
    ASSERT_NE(UnitOf(pet).UnitBase(), nullptr);
    EXPECT_EQ(UnitOf(pet).UnitBase()->ID, 3000);

    // Adding a unit that is already registered changes neither the full list nor its camp's list.
    registry.Add(UnitOf(hero).shared_from_this());
    EXPECT_EQ(registry.UnitInfos().size(), 3u);
    EXPECT_EQ(registry.FriendInfos().size(), 1u);

    // A change of camp moves the unit between the two camp lists but leaves its place in the full
    // list alone.
    s->SetCamp(EUnitCamp::FRIEND);
    EXPECT_EQ(Raw(registry.UnitInfos()), (std::vector<game::Unit*>{h, s, m}));
    EXPECT_EQ(Raw(registry.FriendInfos()), (std::vector<game::Unit*>{h, s}));
    EXPECT_EQ(Raw(registry.EnemyInfos()), (std::vector<game::Unit*>{m}));
    // The enemy list was s, m at first. After the way there and back it is m, s, so its order is
    // that of joining the camp, not of creation.
    s->SetCamp(EUnitCamp::ENEMY);
    EXPECT_EQ(Raw(registry.EnemyInfos()), (std::vector<game::Unit*>{m, s})) << "to the end of the other list";

    // The object's end takes effect with the frame, so the lists are read only after one has run.
    world.Destroy(&mushroom);
    Frame();
    EXPECT_EQ(Raw(registry.UnitInfos()), (std::vector<game::Unit*>{h, s}));
    EXPECT_EQ(Raw(registry.EnemyInfos()), (std::vector<game::Unit*>{s}));
    EXPECT_EQ(registry.LocalPlayer().get(), h);

    // Disabling takes the hero out at once, with no frame in between, and also clears the local
    // player.
    hero.SetActive(false);
    EXPECT_EQ(registry.LocalPlayer(), nullptr);
    EXPECT_EQ(Raw(registry.UnitInfos()), (std::vector<game::Unit*>{s}));
    hero.SetActive(true);
    EXPECT_EQ(registry.LocalPlayer().get(), h) << "enabled again, registered again";

    // The units' objects still exist here; only the registry forgets them, the local player
    // included.
    registry.Clear();
    EXPECT_EQ(registry.LocalPlayer(), nullptr);
    EXPECT_TRUE(registry.UnitInfos().empty() && registry.FriendInfos().empty() &&
                registry.EnemyInfos().empty());
}

TEST_F(UnitRegistry, DeathAndReviveOfAUnit) {
    engine::GameObject& hero = Make("Hero_1002", {}, [](engine::GameObject& object) {
        auto* info = object.GetComponent<game::UnitInfo>();
        info->UnitType = static_cast<game::EUnitType>(-1);  // the base unit, whatever the template says
        info->Unit = std::make_shared<game::Unit>(*info);
    });
    game::Unit& unit = UnitOf(hero);
    EXPECT_FALSE(unit.Dead());
    // Called twice on purpose: the second call finds the unit dead already and must not send
    // another notice.
    unit.OnDead();
    unit.OnDead();
    EXPECT_TRUE(unit.Dead());
    EXPECT_EQ(died, (std::vector<game::Unit*>{&unit})) << "the level hears of one death";

    // The same call is made while dead and again after the revival, so that only the unit's state
    // can explain the different results.
    unit.CheckAttacker(-1);
    EXPECT_FALSE(unit.IsBombing) << "a dead unit records no attacker";
    unit.OnRevive();
    EXPECT_FALSE(unit.Dead());
    unit.CheckAttacker(-1);
    EXPECT_TRUE(unit.IsBombing) << "the air raid hurts without an attacking player";
    EXPECT_EQ(unit.AttackerUnit(), nullptr);

    // The base's own answers, whatever kind the template makes.
    EXPECT_TRUE(unit.Unit::SetWeapon(nullptr)) << "a kind without weapons takes any";
    EXPECT_EQ(unit.Unit::GetAttrib(game::EPA::HP_MAX), 0);
}

TEST_F(UnitRegistry, APetFightsWithItsHerosSkills) {
    game::Unit& hero = UnitOf(Make("Hero_1003"));
    game::Unit& pet = UnitOf(Make("Pet_3012", {1, 0, 0}));
    // Both links are needed: the pet reaches the hero's skills through its parent, and the hero
    // answers for its pet through PetUnit.
    pet.ParentOwner(hero.shared_from_this());
    hero.PetUnit(pet.shared_from_this());  // the two refer to each other until their objects go
    // Written straight into the hero's package; the pet's own stays untouched, so a skill the pet
    // reports must come from the hero.
    hero.SkillPackage().Items[3001].Level = 2;
    EXPECT_TRUE(pet.ContainsSkill(game::ESkillType::JianSuDan));
    EXPECT_FALSE(pet.ContainsSkill(3002));
    EXPECT_TRUE(hero.ContainsPet(game::EPetType::Dog));
    // The hero's pet is 3012, so asking for another pet's id must fail even though it has one.
    EXPECT_FALSE(hero.ContainsPet(3000));
    EXPECT_FALSE(pet.ContainsPet(game::EPetType::Dog)) << "the parent chain is not followed for pets";
}

TEST_F(UnitRegistry, AUnitStaysReadableAfterItsObjectIsGone) {
    engine::GameObject& slime = Make("Monster_2003");
    // The shared pointer keeps the unit alive after its object goes, as any code that still holds
    // a unit would.
    std::shared_ptr<game::Unit> kept = UnitOf(slime).shared_from_this();
    // Dies before the object is destroyed, so there is a state to read back afterwards.
    kept->OnDead();
    world.Destroy(&slime);
    Frames(2);
    EXPECT_TRUE(kept->Dead());
    // What belonged to the object reads as null instead of pointing at something freed, so holders
    // of a unit must check before use.
    EXPECT_EQ(kept->UnitInfo(), nullptr);
    EXPECT_EQ(kept->Rigidbody(), nullptr);
    EXPECT_FALSE(kept->IsMine());
    kept->FrameStep(1.0f / 60);  // the parts it drove are gone; it does nothing
    kept->PhysicsStep(0.02f);
    // The table row does not depend on the object, so the unit can still say what it was.
    ASSERT_NE(kept->UnitBase(), nullptr);
    EXPECT_EQ(kept->UnitBase()->ID, 2003);
}

}  // namespace
