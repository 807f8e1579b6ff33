// The local hero driven through the shared input state as the joysticks drive it: it walks and
// turns by the move stick, aims and fires by the attack stick with its indicators, reloads an empty
// clip, rolls on strength, and picks its auto-aim target among the enemies around it.
#include <gtest/gtest.h>

#include "src/combat/ActionStatus.h"
#include "src/core/ColorHelper.h"
#include "tests/src/units/LocalPlayerFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A test writes the shared stick state through Move, Drag and Release, steps frames, then reads
// the hero, its animation parameters and the indicators. The hero takes up the sticks while frames
// run, so a change needs at least one frame before its effect can be checked.
class LocalPlayerInput : public tumbleroo::test::LocalPlayerFixture {
protected:
    // Another player's hero on the other side, which this client does not steer.
    game::Unit& Enemy(Vector3 at) {
        // Type and camp are written in the callback handed to Make, so they belong to the object's
        // creation and are not changed on a finished unit.
        engine::GameObject& object = Make("Hero_1002", at, [](engine::GameObject& o) {
            auto* info = o.GetComponent<game::UnitInfo>();
            info->UnitType = game::EUnitType::OTHER_PLAYER;
            info->UnitCamp = game::EUnitCamp::ENEMY;
        });
        return UnitOf(object);
    }
};

TEST_F(LocalPlayerInput, TheMoveStickWalksTheHeroTheWayTheCameraLooksAndTurnsItThere) {
    Move({1, 0});  // right on the screen: world +x under the battle camera
    Frames(90);
    EXPECT_TRUE(Param("Move"));
    const Vector3 moved = hero->Transform()->position();
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_GT(Yaw(), 30.0f) << "turning toward +x";
    // World +x is a yaw of 90 degrees; the extra half degree tolerates rounding but no overshoot.
    EXPECT_LE(Yaw(), 90.5f);

    Release();
    Frames(30);
    EXPECT_FALSE(Param("Move"));
    // Read 30 frames after the release, so the steps in which the walk dies away do not count as
    // drift.
    const float stopped = hero->Transform()->position().x;
    Frames(30);
    EXPECT_NEAR(hero->Transform()->position().x, stopped, 0.01f) << "no stick, no root motion";

    Drag({0, -1});  // the attack stick turns the hero before the move stick does, even unarmed
    Move({1, 0});
    Frames(120);
    // The move stick alone would stop the turn at 90 degrees and the attack stick asks for 180, so
    // a yaw above 120 shows that the attack stick wins while both are held.
    EXPECT_GT(Yaw(), 120.0f) << "toward world -z";
}

TEST_F(LocalPlayerInput, FiringSpendsTheClipAndAReleaseHoldsTheActionWhereTheDataSays) {
    game::WeaponBase& pistol = Arm(5001);  // single shot, sector indicator of 30 degrees
    // The later checks compare against this count, so they hold for whatever clip size the
    // weapon's row gives.
    const int full = pistol.Clip();
    Drag({0, 1});
    Frames(1);
    EXPECT_TRUE(Param("Attack"));
    EXPECT_TRUE(sector->gameObject().activeSelf());
    EXPECT_EQ(sector->AngleDegree, 30.0f);
    EXPECT_EQ(TintOf(*sector), game::ColorHelper::AcrEnableColor);
    EXPECT_FALSE(arc->gameObject().activeSelf());
    // The cartridge is spent by an event during the attack animation, later than the frame that
    // sets Attack, so the clip is polled for up to 2 seconds.
    ASSERT_TRUE(Until([&] { return pistol.Clip() < full; }, 2)) << "the shot event spends a cartridge";
    EXPECT_TRUE(hero->IsAppeared) << "a shot shows the hero";

    // The release must fall while the attack action plays, because it is that action's flags which
    // then forbid attacking and turning.
    ASSERT_TRUE(Until([&] { return InState(1, "A0000"); }, 1));
    Release();
    Frames(1);
    game::ActionStatus& status = *hero->ActionStatus();
    EXPECT_FALSE(Param("Attack"));
    EXPECT_FALSE(status.CanAttack()) << "a released single-shot weapon ends its attack";
    EXPECT_FALSE(status.CanRotate());
    EXPECT_FALSE(sector->gameObject().activeSelf());

    // Pressing again during the locked action still shows the indicator, in its disabled colour,
    // but does not start an attack.
    Drag({0, 1});
    Frames(1);
    EXPECT_FALSE(Param("Attack")) << "refused until the action data allows attacking again";
    EXPECT_EQ(TintOf(*sector), game::ColorHelper::AcrDisableColor);
    Release();
    // The stick is let go first, so the flags come back through the running animation and not
    // through new input.
    ASSERT_TRUE(Until([&] { return status.CanAttack(); }, 2)) << "the next action's flags";
    EXPECT_TRUE(status.CanRotate());
}

TEST_F(LocalPlayerInput, TheLastShotAsksForAReloadThatFillsTheClipAndAnEmptyClipRefusesToFire) {
    game::WeaponBase& pistol = Arm(5001);
    // With one cartridge left the next shot empties the clip, and that shot itself raises the
    // reload request.
    pistol.Clip(1);
    Drag({0, 1});
    ASSERT_TRUE(Until([&] { return pistol.Clip() == 0; }, 2));
    EXPECT_TRUE(hero->WantsReload());
    Release();
    Frames(1);
    EXPECT_TRUE(Param("Reload"));
    ASSERT_TRUE(Until([&] { return InState(1, "Reload"); }, 2));
    // The stick stays held from here to the end of the test: it is refused during the reload and
    // must fire afterwards without a new press.
    Drag({0, 1});
    Frames(2);
    EXPECT_FALSE(Param("Attack")) << "nothing to fire while reloading";
    ASSERT_TRUE(Until([&] { return pistol.Clip() == pistol.MaxClip(); }, 3)) << "the reload event";
    EXPECT_FALSE(hero->WantsReload());
    // The request is cleared together with the filling, but the animation parameter follows with
    // the next frame.
    Frames(1);
    EXPECT_FALSE(Param("Reload"));
    EXPECT_TRUE(Until([&] { return Param("Attack"); }, 2)) << "loaded again, the held stick fires";
}

TEST_F(LocalPlayerInput, ARollCostsHalfTheStrengthCarriesTheHeroAndRefusesTheAttack) {
    Arm(5001);
    struct Case {
        int strength;
        bool rolls;
        int left;
    };
    // The order matters: 49 is refused and leaves the strength untouched, then 50 is accepted and
    // spent down to 0. The roll started by the second case is the one that the checks after the
    // loop observe.
    for (const Case& c : {Case{49, false, 49}, Case{50, true, 0}}) {
        // AddStrength takes a change, not a value, so the current strength is taken off first to
        // arrive at exactly c.strength.
        hero->AddStrength(-hero->Strength() + c.strength);
        hero->UseRolling();
        EXPECT_EQ(hero->Strength(), c.left) << c.strength;
        // For the refused roll the wait runs its full 0.3 s, which shows that no roll starts late.
        EXPECT_EQ(Until([&] { return InState(0, "Rolling"); }, 0.3), c.rolls) << c.strength;
    }
    // Measured when the roll has already begun, so the distance checked below is what the rest of
    // the roll carries the hero along +z.
    const float start = hero->Transform()->position().z;
    Drag({0, 1});
    Frames(2);
    EXPECT_FALSE(Param("Attack")) << "no attack during a roll";
    Release();
    ASSERT_TRUE(Until([&] { return InState(0, "Idle"); }, 2));
    EXPECT_GT(hero->Transform()->position().z - start, 3.0f);

    hero->AddStrength(80);
    // At least 80 is present after the first call, so 80 + 100 would pass the limit and the sum
    // has to be cut to 100.
    hero->AddStrength(100);
    EXPECT_EQ(hero->Strength(), 100) << "held at 100";
}

TEST_F(LocalPlayerInput, HoldingTheAttackStickAimsAtTheNearestEnemyItMaySee) {
    Arm(5001);
    // The distances are 5 and 3 from the hero, so the second enemy wins whenever both may be seen.
    game::Unit& far = Enemy({0, 0, 5});
    game::Unit& nearer = Enemy({3, 0, 0});
    Frames(2);
    struct Case {
        const char* what;
        std::function<void()> change;
        game::Unit* target;
    };
    // The cases build on each other and must stay in this order. The nearer enemy remains hidden
    // by its skill from the fourth change on, so turning the far one into an ally at the end
    // leaves no target.
    const Case cases[] = {
        {"the nearer one", [] {}, &nearer},
        {"in grass, unseen", [&] { nearer.IsGrass = true; }, &far},
        {"in grass, observed", [&] { nearer.IsObserved = true; }, &nearer},
        {"in grass, appeared", [&] { nearer.IsObserved = false, nearer.IsAppeared = true; }, &nearer},
        {"out of grass, hidden by its skill",
         [&] {
             nearer.IsGrass = nearer.IsAppeared = false;
             nearer.SkillPackage().Items[static_cast<int>(game::ESkillType::YinMiQianXing)].Level = 1;
         },
         &far},
        {"an ally", [&] { far.UnitInfo()->UnitCamp = game::EUnitCamp::FRIEND; }, nullptr},
    };
    for (const Case& c : cases) {
        c.change();
        Drag({0, 0});  // pressed, not dragged: it fires at what it picks
        Frames(3);
        EXPECT_EQ(hero->TargetUnit().get(), c.target) << c.what;
        Release();
        // The released shot holds the body until its action ends; only then is a target picked again.
        ASSERT_TRUE(Until([&] { return hero->ActionStatus()->CanRotate(); }, 2));
    }
}

TEST_F(LocalPlayerInput, ASkillButtonAimsItsIndicatorByDragOrAtAnEnemyInReach) {
    game::Unit& enemy = Enemy({4, 0, 0});
    Frames(2);
    // The drag is upward on the screen, which is world +z, so the velocity checked below has a
    // positive z and no x.
    game::InputHelper::DeltaSkill({0, 0.5f});  // dragged half way up: 3 units ahead
    Frames(1);
    EXPECT_TRUE(skillArc->gameObject().activeSelf());
    EXPECT_EQ(RangeOf(*skillArc), 12.0f);
    EXPECT_GT(hero->Velocity.z, 0.0f);
    EXPECT_NEAR(hero->Velocity.x, 0.0f, 1e-4f);

    // Clears the skill drag first; otherwise its direction would still aim the indicator in place
    // of the enemy.
    Release();
    game::InputHelper::IsPointerDownSkill() = true;  // held, not dragged: at the enemy within 6
    Frames(1);
    EXPECT_GT(hero->Velocity.x, 0.0f);
    EXPECT_NEAR(hero->Velocity.z, 0.0f, 1e-4f);
    // The enemy stands at (4, 0, 0), along +x from the hero, and that direction is a yaw of 90
    // degrees.
    EXPECT_NEAR(skillArc->transform().eulerAngles().y, 90.0f, 0.5f);
    (void)enemy;

    Release();
    Frames(1);
    EXPECT_FALSE(skillArc->gameObject().activeSelf());
}

TEST_F(LocalPlayerInput, OnlyTheHerosOwnSkillsAreUsedAndTheWeaponInHandDecidesTheReload) {
    hero->UseSkill(3012);  // neither its main nor its sub skill
    EXPECT_EQ(hero->UseSkillCount(), 0);
    EXPECT_FALSE(hero->IsAppeared);
    hero->UseSkill(3000);  // the hero's default skill
    EXPECT_EQ(hero->UseSkillCount(), 1);
    EXPECT_TRUE(hero->IsAppeared) << "a skill use shows the hero";

    game::WeaponBase& pistol = Arm(5001);
    game::WeaponBase& smg = Arm(5003, false);
    // Emptied before it is taken in hand, so the reload request below comes from the change of
    // weapon and not from a shot.
    smg.Clip(0);
    ASSERT_TRUE(hero->SetWeapon(smg.ItemBase()));
    EXPECT_EQ(hero->CurrentWeapon(), &smg);
    EXPECT_TRUE(hero->WantsReload()) << "an empty clip taken in hand reloads at once";
    ASSERT_TRUE(hero->SetWeapon(pistol.ItemBase()));
    EXPECT_FALSE(hero->WantsReload());

    hero->ReloadWeapon();
    EXPECT_FALSE(hero->WantsReload()) << "nothing to reload in a full clip";
    // Two cartridges are missing. The first Reload(1) leaves one missing and the request stands;
    // the second fills the clip and clears it.
    pistol.Clip(pistol.MaxClip() - 2);
    hero->ReloadWeapon();
    EXPECT_TRUE(hero->WantsReload());
    hero->Reload(1);  // one cartridge at a time
    EXPECT_TRUE(hero->WantsReload());
    hero->Reload(1);
    EXPECT_EQ(pistol.Clip(), pistol.MaxClip());
    EXPECT_FALSE(hero->WantsReload());

    // Without the skill this shot would empty the clip and ask for a reload, as the last shot does
    // with ordinary ammunition.
    pistol.Clip(1);
    hero->SkillPackage().Items[static_cast<int>(game::ESkillType::WuXianDanYao)].Level = 1;
    hero->ReceiveFire();
    EXPECT_EQ(pistol.Clip(), 1) << "endless ammunition";
    EXPECT_FALSE(hero->WantsReload());
}

TEST_F(LocalPlayerInput, ADeadHeroTakesNoInput) {
    Arm(5001);
    hero->AddHP(-100000);
    ASSERT_TRUE(hero->Dead());
    const float yaw = Yaw();
    Move({1, 0});
    // Both sticks point to +x, which would turn a living hero towards 90 degrees, so an unchanged
    // yaw shows that neither is read.
    Drag({1, 0});
    Frames(30);
    EXPECT_FALSE(Param("Move"));
    EXPECT_FALSE(Param("Attack"));
    EXPECT_FALSE(sector->gameObject().activeSelf());
    EXPECT_NEAR(Yaw(), yaw, 0.01f);
    hero->UseSkill(3000);
    EXPECT_EQ(hero->UseSkillCount(), 0);
}

TEST_F(LocalPlayerInput, HeldFireStrikesAnEnemyInTheWayAndNeverAnAlly) {
    for (const game::EUnitCamp camp : {game::EUnitCamp::ENEMY, game::EUnitCamp::FRIEND}) {
        SCOPED_TRACE(camp == game::EUnitCamp::ENEMY ? "enemy" : "ally");
        // Each camp gets a fresh hero, so the damage counted for the enemy does not carry over to
        // the ally. The weapon has to be armed again after this.
        NewHero();
        game::WeaponBase& pistol = Arm(5001);
        game::Unit& target = Enemy({0, 0, 3});
        target.UnitInfo()->UnitCamp = camp;
        Frames(2);
        const int full = pistol.Clip();
        Drag({0, 1});
        // The clip falling below full - 2 means that three cartridges are gone, enough shots for a
        // hit on an ally to show up.
        ASSERT_TRUE(Until([&] { return pistol.Clip() < full - 2; }, 3)) << "three shots";
        Release();
        // Gives the shots already fired time to reach the target before the damage is read.
        Frames(30);
        // The hits are the shooter's to count: the target's own client takes the damage.
        if (camp == game::EUnitCamp::ENEMY)
            EXPECT_GT(hero->DamageStatistics(), 0);
        else
            EXPECT_EQ(hero->DamageStatistics(), 0);
    }
}

}  // namespace
