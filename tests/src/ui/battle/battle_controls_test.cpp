// The joysticks, the skill buttons and the roll button of the battle HUD, played by touch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "src/core/options/OptionsHelper.h"
#include "src/data/UnitTables.h"
#include "src/ui/battle/InputMove.h"
#include "src/units/InputHelper.h"
#include "tests/src/ui/battle/BattleHudFixture.h"

namespace {

using engine::Vector2;
using game::InputHelper;

// Plays the HUD's touch controls with simulated fingers and reads the outcome in three places: the
// shared InputHelper vectors and flags, the state of the HUD objects, and the calls the recording
// hero collects. Hold and Lift run a frame after each touch event, so the handlers have answered
// before anything is checked; a bare MoveTo needs its own Frame. Shown, Find, Object and PointOf
// take paths below FightMainWnd, while Click needs the full path that Hud builds.
class BattleControls : public tumbleroo::test::BattleHudFixture {
protected:
    // OpenHud returns only after the window has loaded and two more frames have passed, so the
    // controls have gone through their Start before the first touch.
    void SetUp() override { hud = &OpenHud(); }
    const game::SkillBase& Skill(int id) { return *game::SkillBaseManager::Instance().GetItem(id, 1); }
    // The tolerance is absolute and per axis. It serves both screen points, which pass through
    // layout and camera conversion, and joystick vectors of length up to 1.
    static bool Near(Vector2 a, Vector2 b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    }

    game::FightMainWnd* hud = nullptr;
    const std::string kMove = "Root/InputMove";
    const std::string kAttack = "Root/InputAttack";
    const std::string kSkillA = "Root/ImageSkillA/ButtonSkillA";
    const std::string kSkillB = "Root/ImageSkillB/ButtonSkillB";
    const std::string kRoll = "Root/ImageRolling/ButtonRolling";
};

TEST_F(BattleControls, TheMoveJoystickFollowsTheFingerAndClampsItsKnob) {
    EXPECT_FALSE(Shown(kMove + "/Joystick")) << "a dynamic joystick hides at rest";
    // The touch lands away from the middle of the area, so a base that merely stayed centred could
    // not pass for one that jumped to the finger.
    const Vector2 at = PointOf(kMove) + Vector2{-100, -50};
    int finger = Hold(at, {at + Vector2{50, 0}});
    EXPECT_TRUE(Shown(kMove + "/Joystick"));
    EXPECT_TRUE(Near(PointOf(kMove + "/Joystick"), at)) << "the base jumps to the touch";
    // 50 pixels of a 100 pixel drag radius give 0.5.
    EXPECT_TRUE(Near(InputHelper::DeltaMove(), {0.5f, 0}));
    EXPECT_TRUE(Shown(kMove + "/Joystick/Arrow"));

    // 300 pixels is three times the radius: the knob stops at 100 and the vector at length 1, so
    // dragging further adds no speed.
    engine::ui::MoveTo(world, finger, at + Vector2{0, 300});
    Frame();
    EXPECT_TRUE(Near(Anchored(kMove + "/Joystick/Stick"), {0, 100})) << "clamped to DragRadius";
    EXPECT_TRUE(Near(InputHelper::DeltaMove(), {0, 1}));
    EXPECT_TRUE(InputHelper::IsMove());

    Lift(finger, at + Vector2{0, 300});
    // Compared exactly, because the release resets the vector to zero instead of computing it from
    // the finger, which is still 300 pixels out.
    EXPECT_EQ(InputHelper::DeltaMove(), Vector2());
    EXPECT_FALSE(Shown(kMove + "/Joystick"));
    EXPECT_FALSE(Shown(kMove + "/Joystick/Arrow"));
    EXPECT_TRUE(Near(Anchored(kMove + "/Joystick/Stick"), {0, 0}));
}

TEST_F(BattleControls, TheArrowPointsUpAtZeroAndTurnsClockwise) {
    struct Case {
        // Each value equals the direction's angle from the x axis less 90: right is 0 - 90 = -90,
        // down is -90 - 90 = -180, left is 180 - 90 = 90. Left therefore reads 90 and not -270.
        Vector2 c;
        float degrees;
    } cases[] = {{{1, 0}, -90}, {{0, 1}, 0}, {{0, -1}, -180}, {{-1, 0}, 90}};
    for (const Case& c : cases)
        EXPECT_NEAR(game::InputMove::ArrowAngle(c.c), c.degrees, 1e-3f) << c.c.x << "," << c.c.y;
}

TEST_F(BattleControls, AFixedJoystickReturnsToItsRestAndStaysShown) {
    // The rest point is read before any touch. It can be measured while the joystick is hidden,
    // since Object also finds inactive objects.
    const Vector2 rest = PointOf(kMove + "/Joystick");
    // This first drag, still in dynamic mode, carries the base away from its rest. Without it the
    // later check would hold even if a fixed joystick never moved its base back.
    int finger = Hold(PointOf(kMove) + Vector2{200, 100});
    Lift(finger, PointOf(kMove) + Vector2{200, 100});
    game::OptionsHelper::Joystick(1);
    finger = Hold(PointOf(kMove) + Vector2{-200, 50});
    EXPECT_TRUE(Near(PointOf(kMove + "/Joystick"), rest)) << "the press moves the base back to its rest";
    Lift(finger, PointOf(kMove));
    EXPECT_TRUE(Shown(kMove + "/Joystick"));
}

TEST_F(BattleControls, TheAttackJoystickTellsATapFromAnAim) {
    const Vector2 at = PointOf(kAttack);
    int finger = Hold(at);
    EXPECT_TRUE(InputHelper::IsPointerDownAttack());
    EXPECT_EQ(InputHelper::DeltaAttack(), Vector2());
    EXPECT_FALSE(InputHelper::IsAttack());
    struct Case {
        float dx;
        // The limit is exclusive: 20 pixels is still a tap and 21 is an aim.
        bool aims;
    } cases[] = {{15, false}, {20, false}, {21, true}, {400, true}};
    for (const Case& c : cases) {
        // Distances count from the press point, not from the previous case, because one finger
        // stays down through the whole table.
        engine::ui::MoveTo(world, finger, at + Vector2{c.dx, 0});
        Frame();
        EXPECT_EQ(InputHelper::IsAttack(), c.aims) << c.dx;
    }
    EXPECT_NEAR(InputHelper::DeltaAttack().Magnitude(), 1, 1e-4f);
    Lift(finger, at);
    EXPECT_FALSE(InputHelper::IsPointerDownAttack());
    EXPECT_EQ(InputHelper::DeltaAttack(), Vector2());
}

TEST_F(BattleControls, DisablingAHeldJoystickClearsItsVector) {
    Hold(PointOf(kAttack), {PointOf(kAttack) + Vector2{60, 0}});
    ASSERT_TRUE(InputHelper::IsAttack());
    // The finger is never lifted and no frame runs before the checks, so the clearing has to
    // happen within the deactivation itself.
    Object(kAttack)->SetActive(false);
    EXPECT_FALSE(InputHelper::IsPointerDownAttack());
    EXPECT_EQ(InputHelper::DeltaAttack(), Vector2());
}

TEST_F(BattleControls, ATapSkillFiresOnPressAndRechargesWithThePublicCooldownOnAll) {
    EXPECT_FALSE(Shown(kSkillA)) << "hidden until bound";
    hud->BindSkillA(Skill(3012));  // tap skill, CD 10
    hud->BindSkillB(Skill(3013));  // aimed skill
    Frame();
    EXPECT_TRUE(Shown(kSkillA));
    EXPECT_EQ(Find<engine::Text>(kSkillA + "/TextSkillName")->text, "迷惑");

    engine::ui::Click(world, Hud(kSkillA));
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"UseSkill 3012"}));
    // The cooldown fills are redrawn by the frame update, so a few frames must pass after the
    // click before they are read.
    Frames(3);
    EXPECT_GT(Fill(kSkillA + "/ImageSkillCDFill"), 0);
    EXPECT_GT(Fill(kSkillB + "/ImageSkillCDFill"), 0);
    EXPECT_GT(Fill(kRoll + "/ImageRollingCDFill"), 0);
    EXPECT_LT(Fill(kSkillA + "/ImageSkillFill"), 1);
    EXPECT_FALSE(Shown(kSkillA + "/FxSkill"));

    engine::ui::Click(world, Hud(kSkillB));
    engine::ui::Click(world, Hud(kRoll));
    EXPECT_EQ(hero->calls.size(), 1u) << "every button waits out the public cooldown";

    // 0.6 s outlasts the public cooldown but not skill A's own 10 s, which separates the two
    // reasons for refusing a press.
    RunTo(Now() + 0.6);
    EXPECT_EQ(Fill(kSkillB + "/ImageSkillCDFill"), 0);
    engine::ui::Click(world, Hud(kSkillA));
    EXPECT_EQ(hero->calls.size(), 1u) << "still recharging";
    // 0.6 + 9.5 is just over the 10 s recharge counted from the first use. The refused click in
    // between must not restart it, or the fill would still be below 1 here.
    RunTo(Now() + 9.5);
    EXPECT_EQ(Fill(kSkillA + "/ImageSkillFill"), 1);
    EXPECT_TRUE(Shown(kSkillA + "/FxSkill"));
    engine::ui::Click(world, Hud(kSkillA));
    EXPECT_EQ(hero->calls.back(), "UseSkill 3012");
    EXPECT_EQ(hero->calls.size(), 2u);
}

TEST_F(BattleControls, AnAimedSkillAimsWhileDraggedAndFiresOnRelease) {
    hud->BindSkillB(Skill(3013));
    Frame();
    const Vector2 at = PointOf(kSkillB);
    int finger = Hold(at);
    EXPECT_TRUE(InputHelper::IsPointerDownSkill());
    EXPECT_TRUE(Shown(kSkillB + "/Joystick"));
    EXPECT_TRUE(hero->calls.empty()) << "an aimed skill waits for the release";
    engine::ui::MoveTo(world, finger, at + Vector2{0, 100});
    Frame();
    // 100 pixels read as 0.5 here, where the move joystick needed only 50, so this stick has twice
    // the reach.
    EXPECT_TRUE(Near(InputHelper::DeltaSkill(), {0, 0.5f}));
    EXPECT_TRUE(InputHelper::IsSkill());
    Lift(finger, at + Vector2{0, 100});
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"UseSkill 3013"}));
    EXPECT_FALSE(InputHelper::IsPointerDownSkill());
    EXPECT_FALSE(InputHelper::IsSkill());
    EXPECT_FALSE(Shown(kSkillB + "/Joystick"));
}

TEST_F(BattleControls, AnAimReleasedDuringThePublicCooldownIsClearedUnused) {
    hud->BindSkillB(Skill(3013));
    Frame();
    const Vector2 at = PointOf(kSkillB);
    // The aim has to begin before the roll, because the case is a cooldown that starts while the
    // finger is already down.
    int aim = Hold(at, {at + Vector2{80, 0}});
    ASSERT_TRUE(InputHelper::IsSkill());
    engine::ui::Click(world, Hud(kRoll));  // a second finger starts the public cooldown
    Frames(2);
    Lift(aim, at + Vector2{80, 0});
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"UseRolling"}));
    EXPECT_FALSE(InputHelper::IsPointerDownSkill());
    EXPECT_EQ(InputHelper::DeltaSkill(), Vector2());
    EXPECT_FALSE(Shown(kSkillB + "/Joystick"));
}

TEST_F(BattleControls, ADeadHeroUsesNothingAndTheAimIsCleared) {
    hud->BindSkillB(Skill(3013));
    Frame();
    // The hero dies before the press, and the finger stays down to the end, so the aim flag is
    // cleared by the controls and not by a release.
    hero->OnDead();
    Hold(PointOf(kSkillB));
    engine::ui::Click(world, Hud(kRoll));
    EXPECT_TRUE(hero->calls.empty());
    EXPECT_FALSE(InputHelper::IsPointerDownSkill());
}

TEST_F(BattleControls, TheRollButtonShowsStrengthAndAlwaysStartsThePublicCooldown) {
    struct Case {
        int strength;
        bool affordable;
    } cases[] = {{0, false}, {49, false}, {50, true}, {100, true}};
    for (const Case& c : cases) {
        hud->BindStrength(c.strength);
        // Read without running a frame: BindStrength updates the fill and the glow at once.
        // Strength 50 gives 0.5 and is the lowest that shows the roll as affordable.
        EXPECT_FLOAT_EQ(Fill(kRoll + "/ImageRollingFill"), c.strength / 100.0f);
        EXPECT_EQ(Shown(kRoll + "/FxSkill"), c.affordable) << c.strength;
    }
    // 10 is below the affordable 50, yet the click still reaches the hero and starts the cooldown;
    // the button does not filter by strength.
    hud->BindStrength(10);
    engine::ui::Click(world, Hud(kRoll));
    Frames(2);
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"UseRolling"})) << "the hero itself refuses a weak roll";
    EXPECT_GT(Fill(kRoll + "/ImageRollingCDFill"), 0);
    engine::ui::Click(world, Hud(kRoll));
    EXPECT_EQ(hero->calls.size(), 1u);
}

TEST_F(BattleControls, ThePublicCooldownIsIgnoredByAnUnboundSkillButton) {
    // No skill has been bound in this test, so skill A's fill stays at 0 while the roll button,
    // which needs no binding, takes the cooldown.
    hud->SetPublicCD();
    Frames(3);
    EXPECT_EQ(Fill(kSkillA + "/ImageSkillCDFill"), 0);
    EXPECT_GT(Fill(kRoll + "/ImageRollingCDFill"), 0);
}

}  // namespace
