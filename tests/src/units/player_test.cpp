// A hero on one client: its hit points, its death and revival, its two weapon models, and the
// equipment models of its passes.
#include <algorithm>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "src/data/ItemTables.h"
#include "src/modes/GameLevel.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/ItemBase.h"
#include "src/units/EquipInfo.h"
#include "src/units/EquipSlot.h"
#include "src/units/Player.h"
#include "src/units/UnitManager.h"
#include "src/units/UnitNotices.h"
#include "src/units/WeaponBase.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using game::EPA;
using game::Player;

// Gives a pointer into the item table, which the tests hand to SetWeapon and Equip. Nothing here
// checks it, so an id without a row would only show up at the point of use.
const game::ItemBase* Row(int id) {
    return game::ItemBaseManager::Instance().GetItem(id);
}

// Gives 0 when there is no weapon or the weapon has no row, so a table of steps can write 0 for an
// empty weapon place.
int RowID(const game::WeaponBase* weapon) {
    return weapon && weapon->ItemBase() ? weapon->ItemBase()->ID : 0;
}

// Each test drives one real hero made from its template and then reads the result back from the
// scene: the animator's layers, the parents of the models, and the names found under the hero.
class PlayerTest : public tumbleroo::test::UnitFixture {
protected:
    // The content is mounted before anything is made from it, and the pools exist before the hero,
    // because replaced weapon models go back to them. The death hook is set last and records each
    // notice from then on.
    void SetUp() override {
        Mount();
        Make("Core/Pools");
        hero = &Make("Hero_1001");
        game::UnitNotices::Instance().OnDead = [this](game::Unit& unit) { deaths.push_back(&unit); };
    }
    // The cast is unchecked. It holds only while the template Hero_1001 makes a Player.
    Player& Hero() { return static_cast<Player&>(UnitOf(*hero)); }
    // The battle level, under which weapons load their hero controllers.
    void StartBattle() { engine::GameObject::Create("Level").AddComponent<game::GameLevel>(); }
    bool LayerIs(int layer, const char* state) {
        return Hero().Animator()->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
    // The placed models under the hero that carry the given name, inactive ones included.
    std::vector<engine::Transform*> Named(const std::string& name) {
        std::vector<engine::Transform*> out;
        // A removed model can stay in the hierarchy until the end of the frame, so objects already
        // being destroyed are left out. Otherwise a replaced model would still be counted.
        for (engine::Transform* t : hero->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject().name() == name && !t->gameObject().IsDestroying()) out.push_back(t);
        return out;
    }
    // Runs frames until the equipment passes are over, then one more. An ASSERT inside a helper
    // ends only the helper, so after a timeout the test goes on with its own checks.
    void Dress() {
        ASSERT_TRUE(Until([&] { return Hero().EquipIdle(); }));
        Frame();  // removals take effect at the end of the frame
    }

    engine::GameObject* hero = nullptr;
    // One entry for each notice, so a hero that died twice would show as a size of 2.
    std::vector<game::Unit*> deaths;
};

TEST_F(PlayerTest, HitPointsStopAtTheMaximumAndTheHeroDiesOnceAtZero) {
    Player& player = Hero();
    const int max = player.GetAttrib(EPA::HP_MAX);
    ASSERT_GT(max, 0);
    EXPECT_EQ(player.GetAttrib(EPA::HP_CURRENT), max) << "created at full health";
    struct Step {
        int add, hp;
        bool dead;
    };
    // The steps build on each other. With a maximum of 1000, say, the hit points go 1000, 900,
    // then 1400 cut to 1000, then 0 and still 0. The first step needs a maximum above 100, or the
    // hero would already be dead.
    const Step steps[] = {
        {-100, max - 100, false},
        {+500, max, false},  // stops at the maximum
        {-max, 0, true},     // exactly 0 kills
        {-10, 0, true},      // the dead hero does not die again
    };
    for (const Step& s : steps) {
        player.AddHP(s.add);
        EXPECT_EQ(player.GetAttrib(EPA::HP_CURRENT), s.hp) << s.add;
        EXPECT_EQ(player.Dead(), s.dead) << s.add;
    }
    // Two steps expect a dead hero, but only the one that reached 0 may send the notice.
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(PlayerTest, DeathPlaysADeathStateAndRevivalTheIdleOnes) {
    Player& player = Hero();
    // The base layer is moved off Idle first, so that finding Idle there after the death proves
    // that OnDead changed it.
    player.Animator()->Play("Rolling", 0, 0.0f);
    player.OnDead();
    EXPECT_TRUE(LayerIs(0, "Idle"));
    // The death state is one of three, so the test accepts whichever was played.
    EXPECT_TRUE(LayerIs(3, "Dead_0") || LayerIs(3, "Dead_1") || LayerIs(3, "Dead_2"));
    player.Hurt(&player, 50, game::ECombatResult::NORMAL);
    EXPECT_TRUE(player.Dead()) << "a dead hero ignores hits";
    player.OnRevive();
    EXPECT_FALSE(player.Dead());
    // Layer 1 is checked apart from the others because its resting state is IdleShoot, not Idle.
    for (int layer : {0, 2, 3}) EXPECT_TRUE(LayerIs(layer, "Idle")) << layer;
    EXPECT_TRUE(LayerIs(1, "IdleShoot"));
}

TEST_F(PlayerTest, TheFirstWeaponStaysMainAndEveryOtherReplacesTheSubWeapon) {
    StartBattle();
    Player& player = Hero();
    struct Step {
        int give, main, sub, inHand;
    };
    // Each row starts from the weapons the row before left behind. 5001 fills the empty main
    // place, 5002 goes to the sub place, 5003 pushes 5002 out, and giving 5001 again only changes
    // which of the two is in hand.
    const Step steps[] = {
        {5001, 5001, 0, 5001},
        {5002, 5001, 5002, 5002},
        {5003, 5001, 5003, 5003},  // replaces the sub weapon
        {5001, 5001, 5003, 5001},  // back to the main one; the sub is holstered
    };
    engine::Transform* holster = hero->transform().Find("WeaponSlot_Holster");
    for (const Step& s : steps) {
        ASSERT_TRUE(player.SetWeapon(Row(s.give))) << s.give;
        EXPECT_EQ(RowID(player.MainWeapon()), s.main) << s.give;
        EXPECT_EQ(RowID(player.SubWeapon()), s.sub) << s.give;
        EXPECT_EQ(RowID(player.CurrentWeapon()), s.inHand) << s.give;
        // Only the last step gets here: the first has no sub weapon, and in the second and third
        // the sub weapon is the one in hand. In the fourth 5001 is in hand, so 5003 must hang in
        // the holster.
        if (player.SubWeapon() && s.sub != s.inHand)
            EXPECT_EQ(player.SubWeapon()->transform().parent(), holster) << s.give;
        // The animator's controller has to follow the weapon in hand, also when the hero goes back
        // to a weapon it already had.
        EXPECT_EQ(player.Animator()->controllerName(), Row(s.inHand)->AnimatorOverrideController);
    }
    EXPECT_EQ(Named("Weapon_5002").size(), 0u) << "the replaced model went back to the pool";
    EXPECT_FALSE(player.SetWeapon(nullptr));
    EXPECT_FALSE(player.SetWeapon(Row(6001))) << "a skin has no weapon model";
}

TEST_F(PlayerTest, AThrownWeaponHangsInItsOwnSlotWithoutADraw) {
    StartBattle();
    Player& player = Hero();
    // 5001 takes the main place first, so both weapons compared below arrive as sub weapons and
    // differ only in their kind.
    ASSERT_TRUE(player.SetWeapon(Row(5001)));
    // Each weapon's controller already in place, so that no swap resets the weapon layer.
    player.Animator()->SetController("Animators/HeroWeapon_5004");
    ASSERT_TRUE(player.SetWeapon(Row(5004)));
    EXPECT_EQ(player.CurrentWeapon()->transform().parent(),
              hero->transform().Find("WeaponSlot_HandAutomatic"));
    EXPECT_TRUE(LayerIs(1, "IdleShoot")) << "no draw for a thrown weapon";
    // The same preparation for the gun: a controller swap would reset the layer and could wipe out
    // the Draw state that is checked below.
    player.Animator()->SetController("Animators/HeroWeapon_5003");
    ASSERT_TRUE(player.SetWeapon(Row(5003)));
    EXPECT_EQ(player.CurrentWeapon()->transform().parent(), hero->transform().Find("WeaponSlot_Hand"));
    EXPECT_TRUE(LayerIs(1, "Draw")) << "a gun is drawn";
}

TEST_F(PlayerTest, TheHandsLetGoOfTheWeaponWhileTheHeroRolls) {
    Player& player = Hero();
    ASSERT_TRUE(player.SetWeapon(Row(5001)));
    engine::Animator& animator = *player.Animator();
    // The hand goals are read only after a frame has run with the weapon in hand.
    Frame();
    // A weight of 1 pins the hand fully to its goal, which is the weapon's own grip point.
    EXPECT_EQ(animator.GetIKPositionWeight(engine::AvatarIKGoal::RightHand), 1);
    EXPECT_EQ(animator.GetIKPosition(engine::AvatarIKGoal::RightHand),
              player.CurrentWeapon()->RightHand->position());
    animator.Play("Rolling", 0, 0.0f);
    Frame();
    // The whole hand slot is switched off during the roll, and both weights fall to 0 so that the
    // arms follow the animation instead of reaching for a hidden weapon.
    EXPECT_FALSE(hero->transform().Find("WeaponSlot_Hand")->gameObject().activeSelf());
    EXPECT_EQ(animator.GetIKPositionWeight(engine::AvatarIKGoal::RightHand), 0);
    EXPECT_EQ(animator.GetIKPositionWeight(engine::AvatarIKGoal::LeftHand), 0);
}

TEST_F(PlayerTest, WithNothingWornTheHeroWearsItsDefaultLook) {
    Hero().Equip({});
    Dress();
    const auto skins = Named("Skin_6001");
    // The size is asserted, not just expected, because the lines below read the first element.
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0]->parent(), &hero->transform()) << "a body model goes under the root";
    const auto cloaks = Named("Cloak_7001");
    ASSERT_EQ(cloaks.size(), 1u);
    EXPECT_EQ(cloaks[0]->parent()->gameObject().name(), "CloakSlot");
    // The slot must also remember the model it holds, not merely be its parent in the hierarchy.
    EXPECT_EQ(cloaks[0]->parent()->GetComponent<game::EquipSlot>()->EquipObject.Get(), cloaks[0]);
    // The body deforms with the hero's skeleton, not with its own bind pose.
    auto* renderer = skins[0]->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_FALSE(renderer->bones().empty());
    // Compares addresses: the first bone has to be the hero's own Hips, not a joint of the same
    // name that came with the model.
    EXPECT_EQ(renderer->bones()[0].Get(), hero->transform().Find("Hips"));
}

TEST_F(PlayerTest, AFastRunOfChangesEndsWithTheLastOneWorn) {
    Player& player = Hero();
    auto data = std::make_shared<game::PlayerData>();
    auto cloak = data->Packages->BackPack->AddItem(7001, 1);
    cloak->Attrib->Equiped = 1;
    player.PlayerData(data);  // a pass of its own
    // No frame runs between these calls, so four passes, the one from the player data included,
    // are started before any has been waited for. Only the last skin may remain.
    for (int skin : {6002, 6003, 6004}) player.Equip({Row(skin)});
    Dress();
    EXPECT_EQ(Named("Skin_6004").size(), 1u);
    for (const char* gone : {"Skin_6001", "Skin_6002", "Skin_6003"}) EXPECT_TRUE(Named(gone).empty()) << gone;
    EXPECT_EQ(Named("Cloak_7001").size(), 1u) << "the worn cloak, once";
    // 6004 was only shown and never worn in the player data, so an empty list leaves nothing for
    // the body and the default comes back.
    player.Equip({});
    Dress();
    EXPECT_EQ(Named("Skin_6001").size(), 1u) << "the shown skin gives way to the default again";
    EXPECT_TRUE(Named("Skin_6004").empty());
}

TEST_F(PlayerTest, ShownItemsThatAreNoEquipmentAreSkipped) {
    Player& player = Hero();
    // A copy, so that changing its kind leaves the shared table row as it was for the other tests.
    game::ItemBase notEquipment = *Row(6002);
    notEquipment.MainType = 2;
    player.Equip({&notEquipment, nullptr});
    Dress();
    EXPECT_TRUE(Named("Skin_6002").empty());
    EXPECT_EQ(Named("Skin_6001").size(), 1u) << "the kind stays free for the default";
}

// A pet whose template would register it: the hero keeps it out of the registry all the same.
class PlayerPetTest : public tumbleroo::test::UnitFixture {
protected:
    // Edits one flag in the built template and writes the result before mounting, so that the pet
    // is made from the edited text. A file that fails to open gives an empty text, which the
    // assertion below catches.
    void SetUp() override {
        std::ifstream in(std::string(TUMBLEROO_BUILT_CONTENT_DIR) + "/resources/Pet_3000.prefab.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string off = "\"AddUnitManager\": false";
        // The search needs this exact spelling and spacing. If the template changes, the test
        // stops here instead of passing without having tested the flag.
        ASSERT_NE(text.find(off), std::string::npos);
        text.replace(text.find(off), off.size(), "\"AddUnitManager\": true");
        Write("resources/Pet_3000.prefab.json", text);
        Mount();
    }
};

TEST_F(PlayerPetTest, TheHeroMakesItsWornPetOutsideTheRegistry) {
    engine::GameObject& hero = Make("Hero_1001");
    engine::GameObject& bare = Make("Hero_1003", {3, 0, 0});
    auto data = std::make_shared<game::PlayerData>();
    // Marking the item as worn is what asks for the pet; 4000 in the backpack gives unit 3000.
    data->Packages->BackPack->AddItem(4000, 1)->Attrib->Equiped = 1;
    static_cast<Player&>(UnitOf(hero)).PlayerData(data);
    // The pet is not expected at once after the data is set, so the test runs frames until it
    // appears.
    ASSERT_TRUE(Until([&] { return UnitOf(hero).PetUnit() != nullptr; }));
    game::Unit& pet = *UnitOf(hero).PetUnit();
    EXPECT_EQ(pet.UnitID(), 3000) << "the pet item's id less 1000";
    EXPECT_TRUE(UnitOf(hero).ContainsPet(game::EPetType::Cat));
    EXPECT_EQ(pet.ParentOwner().get(), &UnitOf(hero)) << "bound to its hero";
    const auto& registered = game::UnitManager::Instance().UnitInfos();
    EXPECT_EQ(std::count(registered.begin(), registered.end(), pet.shared_from_this()), 0);
    EXPECT_EQ(registered.size(), 2u) << "the two heroes only";
    // Some further frames give a wrongly made pet the time to appear on the hero without data.
    Frames(5);
    EXPECT_EQ(UnitOf(bare).PetUnit(), nullptr) << "no player data, no pet";
}

}  // namespace
