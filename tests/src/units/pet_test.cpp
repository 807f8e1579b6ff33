// A hero's pet follows it on this client only: walking, running, jumping back beside it, turning
// toward it, fading or hiding in grass with it, and going once the hero's object is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "src/modes/GameLevel.h"
#include "src/units/Pet.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using engine::Vector3;
using namespace game;

class Pets : public tumbleroo::test::UnitFixture {
protected:
    Pets() { Mount(); }

    // Kinematic and without root motion, so that only the follow step moves them.
    engine::GameObject& MakeStill(const std::string& name) {
        engine::GameObject& object = Make(name);
        object.GetComponent<engine::Rigidbody>()->isKinematic(true);
        object.GetComponent<engine::Animator>()->applyRootMotion(false);
        return object;
    }
    // The pet follows its hero only while a GameLevel exists, so tests of following make one
    // before running a frame.
    void MakeBattle() { engine::GameObject::Create("Level").AddComponent<GameLevel>(); }

    // Ties the two both ways: the hero is told its pet, then the pet its hero. Both units must
    // already be owned by a shared_ptr, or shared_from_this throws.
    Pet& Bound(engine::GameObject& heroObject, engine::GameObject& petObject) {
        auto& pet = dynamic_cast<Pet&>(UnitOf(petObject));
        UnitOf(heroObject).PetUnit(UnitOf(petObject).shared_from_this());
        pet.Bind(UnitOf(heroObject).shared_from_this());
        return pet;
    }
};

TEST_F(Pets, APetKeepsUpWithItsHero) {
    MakeBattle();
    engine::GameObject& hero = MakeStill("Hero_1001");
    engine::GameObject& petObject = MakeStill("Pet_3000");
    Bound(hero, petObject);
    // Bound: beside the hero, one to its left, one behind, 1.5 up, facing as it does.
    EXPECT_LT(Vector3::Distance(petObject.transform().position(), {-1, 1.5f, -1}), 1e-4f);
    EXPECT_TRUE(UnitOf(hero).ContainsPet(EPetType::Cat));
    EXPECT_FALSE(UnitOf(hero).ContainsPet(3012));

    // With the hero at the origin, the pet jumps from beyond 10, runs from beyond 3 up to 10,
    // walks from beyond 2 up to 3, and at 2 or nearer stands without turning. The limits 10, 3 and
    // 2 themselves belong to the nearer band, which is why each is a case.
    struct Case {
        float distance;
        bool walk, run, turns, teleported;
    } cases[] = {{10.5f, false, false, false, true}, {10, false, true, true, false},
                 {3.5f, false, true, true, false},   {3, true, false, true, false},
                 {2.5f, true, false, true, false},   {2, false, false, false, false},
                 {1.5f, false, false, false, false}};
    auto* animator = petObject.GetComponent<engine::Animator>();
    for (const Case& c : cases) {
        // Turned to +x, so that an offset taken along the world's axes instead of the hero's would
        // end at z = -1 and fail.
        hero.transform().rotation(engine::Quaternion::Euler(0, 90, 0));
        petObject.transform().position({c.distance, 0, 0});
        petObject.transform().rotation(engine::Quaternion::Identity());
        // Both flags start as the opposite of what is expected, so a step that leaves one
        // unwritten shows.
        animator->SetBool("Walk", !c.walk);
        animator->SetBool("Run", !c.run);
        Frame();
        const Vector3 at = petObject.transform().position();
        if (c.teleported) {
            // The hero faces +x: its left-rear is at (-1, 1.5, 1).
            EXPECT_LT(Vector3::Distance(at, {-1, 1.5f, 1}), 1e-4f) << c.distance;
            EXPECT_GT(engine::Quaternion::Dot(petObject.transform().rotation(), hero.transform().rotation()),
                      0.9999f);
            // After a jump only the place and the facing are checked, not the animator's flags.
            continue;
        }
        // The place is exactly unchanged: with root motion off, the step for a walking or running
        // pet sets flags and rotation but does not shift it.
        EXPECT_EQ(at.x, c.distance);
        EXPECT_EQ(animator->GetBool("Walk"), c.walk) << c.distance;
        EXPECT_EQ(animator->GetBool("Run"), c.run) << c.distance;
        // The pet starts looking along +z with the hero at its side along -x, so any turn toward
        // it shows as an angle; 0.1 leaves room for rounding.
        const float yaw =
            engine::Quaternion::Angle(petObject.transform().rotation(), engine::Quaternion::Identity());
        EXPECT_EQ(yaw > 0.1f, c.turns) << c.distance << " turned by " << yaw;
    }
}

TEST_F(Pets, OutsideABattleThePetStandsAndItGoesWithItsHero) {
    engine::GameObject& hero = MakeStill("Hero_1001");
    engine::GameObject& petObject = MakeStill("Pet_3000");
    Bound(hero, petObject);
    // At 20 the pet would jump to its hero in a battle. No GameLevel was made here, so it has to
    // stay exactly where it is.
    petObject.transform().position({20, 0, 0});
    Frames(3);
    EXPECT_EQ(petObject.transform().position(), (Vector3{20, 0, 0}));

    // The Ref turns false once its object is destroyed, so it can be asked afterwards, when the
    // plain reference would dangle.
    engine::Ref<engine::GameObject> pet(&petObject);
    world.Destroy(&hero);
    Frames(2);
    EXPECT_FALSE(pet);
}

TEST_F(Pets, ThePetsLookFollowsItsHeroInGrass) {
    engine::GameObject& heroObject = MakeStill("Hero_1001");
    Unit& hero = UnitOf(heroObject);
    // The other camp is derived from the hero's own, so the cases hold whichever camp the prefab
    // gives it.
    const EUnitCamp own = hero.UnitInfo()->UnitCamp;
    const EUnitCamp other = own == EUnitCamp::FRIEND ? EUnitCamp::ENEMY : EUnitCamp::FRIEND;
    // State 1 needs a hero neither in grass nor hiding. In grass the own camp gets 2, and another
    // camp gets 3 unless the hero has appeared or is observed. While hiding, being observed no
    // longer helps: another camp gets 3, and 2 only once the hero has appeared.
    struct Case {
        bool grass, hiding, appeared, observed;
        EUnitCamp petCamp;
        int state;
    } cases[] = {
        {false, false, false, false, other, 1}, {true, false, false, false, own, 2},
        {true, false, false, false, other, 3},  {true, false, false, true, other, 2},
        {true, false, true, false, other, 2},   {false, true, false, true, other, 3},
        {false, true, true, false, other, 2},
    };
    for (const Case& c : cases) {
        hero.IsGrass = c.grass;
        hero.IsAppeared = c.appeared;
        hero.IsObserved = c.observed;
        // Having the skill's entry is what counts as hiding, so an empty item will do. The hero is
        // shared by the cases, hence the erase.
        if (c.hiding)
            hero.SkillPackage().Items[static_cast<int>(ESkillType::YinMiQianXing)] = {};
        else
            hero.SkillPackage().Items.erase(static_cast<int>(ESkillType::YinMiQianXing));
        EXPECT_EQ(Pet::GrassState(hero, c.petCamp), c.state)
            << c.grass << c.hiding << c.appeared << c.observed << " same camp " << (c.petCamp == own);
    }
}

}  // namespace
