// The shared touch state the controls write and the local hero reads.
#include <gtest/gtest.h>

#include "src/units/InputHelper.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using engine::Vector2;
using game::InputHelper;

// The stick state is reached through static calls, so the tests write a value and read it back
// without making a control.
class InputState : public tumbleroo::test::UnitFixture {
protected:
    InputState() { Mount(); }
};

// The length of the drag counts, and it must exceed 0.2. (0.12, 0.16) has a length of 0.2 and does
// not aim, while (0.15, 0.15) has about 0.212 and does, although neither axis reaches 0.2.
TEST_F(InputState, TheAttackAimStartsPastAFifthOfTheTravel) {
    struct Case {
        Vector2 attack;
        bool isAttack;
    } cases[] = {
        {{0, 0}, false},    {{0.2f, 0}, false},     {{0, -0.2f}, false}, {{0.12f, 0.16f}, false},
        {{0.21f, 0}, true}, {{0.15f, 0.15f}, true}, {{-1, 0}, true},
    };
    for (const Case& c : cases) {
        InputHelper::DeltaAttack(c.attack);
        EXPECT_EQ(InputHelper::IsAttack(), c.isAttack) << c.attack.x << "," << c.attack.y;
    }
}

TEST_F(InputState, ReversedControlsNegateTheReadsButNotTheTests) {
    InputHelper::DeltaMove({0.5f, 0.25f});
    InputHelper::DeltaAttack({0, 1});
    InputHelper::DeltaSkill({-0.3f, 0});
    EXPECT_EQ(InputHelper::DeltaMove(), Vector2(0.5f, 0.25f)) << "no local hero: as stored";

    game::Unit& hero = UnitOf(Make("Hero_1001"));
    EXPECT_EQ(InputHelper::DeltaMove(), Vector2(0.5f, 0.25f));
    // This skill on the local hero turns the reads around; the stored values stay as written, so
    // the Is tests below answer as before.
    hero.SkillPackage().Items[static_cast<int>(game::ESkillType::MiHuoDan)].Level = 1;
    EXPECT_EQ(InputHelper::DeltaMove(), Vector2(-0.5f, -0.25f));
    EXPECT_EQ(InputHelper::DeltaAttack(), Vector2(0, -1));
    EXPECT_EQ(InputHelper::DeltaSkill(), Vector2(0.3f, 0));
    EXPECT_TRUE(InputHelper::IsMove());
    EXPECT_TRUE(InputHelper::IsAttack());
    EXPECT_TRUE(InputHelper::IsSkill());

    InputHelper::DeltaMove({});
    EXPECT_FALSE(InputHelper::IsMove());
    // The pointer flags are kept apart from the drags: the attack and skill drags are still stored
    // here, yet both flags are false.
    EXPECT_FALSE(InputHelper::IsPointerDownAttack());
    EXPECT_FALSE(InputHelper::IsPointerDownSkill());
}

}  // namespace
