// [Combat][MathUtility] The damage of one hit, step by step, with the world's seeded draws, and the
// random digit codes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/combat/ECombatResult.h"
#include "src/core/MathUtility.h"
#include "src/records/rows/MixBase.h"
#include "tests/src/combat/BuffTestUnit.h"
#include "tests/src/data/TableTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::ECombatResult;
using game::EInfoPopupType;
using game::EPA;
using tumbleroo::test::BuffTestUnit;
using Attribs = std::map<EPA, int>;

// Skill ids that the formula looks up on the attacker or the target. The first three go with the
// per mille bonuses that the fixture writes into MixBase.
constexpr int kZhanSha = 3015, kPoFu = 3016, kWuWei = 3017, kShiKongLieHeng = 3009;

// One hit: the attributes, skills and state of both sides, and what must come back. Unset fields
// mean a plain hit at full modulus with no side effects, so a case names just what differs.
struct Case {
    const char* name;
    Attribs self;
    Attribs target;
    // Per mille of the attacker's computed damage. 0 removes that part together with its random
    // spread and leaves fixedDamage, which makes the result exact.
    int modulus = 1000;
    int fixedDamage = 0;
    ECombatResult result = ECombatResult::NORMAL;
    // d before the spread; the damage is then fixedDamage + floor(s x d x modulus / 1000).
    int beforeSpread = 0;
    // The damage where the owner's skill bonuses change it (with modulus 0 the spread scales 0).
    std::optional<int> damage;
    // Per mille added to the damage: 200 makes 100 into 120. Left empty, the attacker has no
    // weapon coefficient.
    std::optional<int> weapon;
    // False means that the attacker belongs to another client. The damage is still computed, but
    // skill bonuses, life steal, reflection and the answering buff are left out.
    bool mine = true;
    std::set<int> selfSkills;
    std::set<int> targetSkills;
    bool selfGod = false;
    bool targetGod = false;
    // Life steal minus reflection, both per mille of the final damage: 100 with VAMPIRE 500 gives
    // +50, and 100 with INJURY_REBOUND 200 gives -20. Negative damage gives neither.
    int selfHpChange = 0;
    std::vector<std::pair<EInfoPopupType, int>> popups;
    std::vector<int> selfBuffs;
};

// The extra values are written over the defaults, so a case can replace DAMAGE 100 as well as add
// new attributes.
Attribs Self(Attribs extra = {}) {
    Attribs a{{EPA::DAMAGE, 100}, {EPA::HP_MAX, 1000}};
    for (auto [k, v] : extra) a[k] = v;
    return a;
}
// Has no defence or dodge unless the case adds them, so the attacker's 100 passes unchanged.
Attribs Target(Attribs extra = {}) {
    Attribs a{{EPA::HP_MAX, 1000}};
    for (auto [k, v] : extra) a[k] = v;
    return a;
}

// Defence takes its per mille share: 100 - 100 x 250 / 1000 = 75, and 1500 gives -50. In the
// wrapping case 65536 x 65536 is 2 to the 32nd, which is 0 in 32 bits, so nothing is taken off.
// Execution needs less than 30 percent: 299 of 1000 qualifies, 300 does not. The three bonuses
// multiply in turn: 1000, 1200, 1320, 1386.
const std::vector<Case>& Cases() {
    // Built on the first call and then kept, so the test can hold references to the cases while it
    // runs.
    static const std::vector<Case> cases = {
        {.name = "invincible beats a sure dodge",
         .self = Self(),
         .target = Target({{EPA::DODGE, 1000}}),
         .result = ECombatResult::GOD,
         .targetGod = true},
        {.name = "dodge 1000 always dodges",
         .self = Self(),
         .target = Target({{EPA::DODGE, 1000}}),
         .result = ECombatResult::DODGE},
        {.name = "defence 250 takes a quarter",
         .self = Self(),
         .target = Target({{EPA::DEFENSE, 250}}),
         .beforeSpread = 75},
        {.name = "defence above 1000 turns d negative",
         .self = Self(),
         .target = Target({{EPA::DEFENSE, 1500}}),
         .beforeSpread = -50},
        {.name = "negative defence raises d",
         .self = Self(),
         .target = Target({{EPA::DEFENSE, -500}}),
         .beforeSpread = 150},
        {.name = "defence product wraps at 32 bits",
         .self = Self({{EPA::DAMAGE, 65536}}),
         .target = Target({{EPA::DEFENSE, 65536}}),
         .modulus = 1,
         .beforeSpread = 65536},
        {.name = "weapon coefficient per mille",
         .self = Self(),
         .target = Target(),
         .beforeSpread = 120,
         .weapon = 200},
        {.name = "critical adds its damage",
         .self = Self({{EPA::CRITICAL, 1000}, {EPA::CRITICAL_DAMAGE, 500}}),
         .target = Target(),
         .result = ECombatResult::CRITICAL,
         .beforeSpread = 150},
        {.name = "negative critical damage adds nothing",
         .self = Self({{EPA::CRITICAL, 1000}, {EPA::CRITICAL_DAMAGE, -500}}),
         .target = Target(),
         .result = ECombatResult::CRITICAL,
         .beforeSpread = 100},
        {.name = "modulus 0 leaves the fixed damage",
         .self = Self(),
         .target = Target(),
         .modulus = 0,
         .fixedDamage = 40,
         .damage = 40},
        {.name = "life steal heals the attacker",
         .self = Self({{EPA::VAMPIRE, 500}}),
         .target = Target(),
         .modulus = 0,
         .fixedDamage = 100,
         .damage = 100,
         .selfHpChange = 50,
         .popups = {{EInfoPopupType::PLAYER_RECOVERY, 50}}},
        {.name = "reflection hurts the attacker",
         .self = Self(),
         .target = Target({{EPA::INJURY_REBOUND, 200}}),
         .modulus = 0,
         .fixedDamage = 100,
         .damage = 100,
         .selfHpChange = -20,
         .popups = {{EInfoPopupType::PLAYER_DAMAGE, 20}}},
        {.name = "an invincible attacker takes no reflection",
         .self = Self(),
         .target = Target({{EPA::INJURY_REBOUND, 200}}),
         .modulus = 0,
         .fixedDamage = 100,
         .damage = 100,
         .selfGod = true},
        {.name = "negative damage steals nothing",
         .self = Self({{EPA::VAMPIRE, 500}}),
         .target = Target({{EPA::INJURY_REBOUND, 500}}),
         .modulus = 0,
         .fixedDamage = -100,
         .damage = -100},
        {.name = "execute below 30 percent",
         .self = Self(),
         .target = Target({{EPA::HP_CURRENT, 299}}),
         .modulus = 0,
         .fixedDamage = 1000,
         .damage = 1200,
         .selfSkills = {kZhanSha}},
        {.name = "no execute at 30 percent",
         .self = Self({{EPA::HP_CURRENT, 100}}),
         .target = Target({{EPA::HP_CURRENT, 300}}),
         .modulus = 0,
         .fixedDamage = 1000,
         .damage = 1000,
         .selfSkills = {kZhanSha}},
        {.name = "the three bonuses in order",
         .self = Self({{EPA::HP_CURRENT, 200}}),
         .target = Target({{EPA::HP_CURRENT, 299}}),
         .modulus = 0,
         .fixedDamage = 1000,
         .damage = 1386,
         .selfSkills = {kZhanSha, kPoFu, kWuWei}},
        {.name = "time rift answers with a buff",
         .self = Self(),
         .target = Target(),
         .modulus = 0,
         .fixedDamage = 10,
         .damage = 10,
         .targetSkills = {kShiKongLieHeng},
         .selfBuffs = {3030}},
        {.name = "another client's attacker: damage only",
         .self = Self({{EPA::VAMPIRE, 1000}}),
         .target = Target({{EPA::INJURY_REBOUND, 1000}, {EPA::HP_CURRENT, 1}}),
         .modulus = 0,
         .fixedDamage = 100,
         .damage = 100,
         .mine = false,
         .selfSkills = {kZhanSha},
         .targetSkills = {kShiKongLieHeng}},
    };
    return cases;
}

// Supplies the one MixBase row with the skill bonuses. The values 200, 100 and 50 differ, so a
// mixed up column would change the 1386 or the 1200 expected in the cases.
class CombatFormula : public tumbleroo::test::WorldFixture {
protected:
    CombatFormula() {
        game::MixBase mix;
        mix.ID = 1;
        mix.ZhanShaDamage = 200;
        mix.PoFuDamage = 100;
        mix.WuWeiDamage = 50;
        folder.WriteTable<game::MixBase>("MixBase", {mix}, 1);
        world.Get<engine::Resources>().Mount(folder.Root());
    }
    tumbleroo::test::ContentFolder folder;
};

void Prepare(BuffTestUnit& unit, const Attribs& attribs, const std::set<int>& skills, bool god) {
    unit.base = attribs;
    // Without HP_CURRENT the unit gets 500 of its 1000 hit points, well above the 30 percent
    // limit, so execution stays out of cases that do not ask for it.
    unit.hp = attribs.contains(EPA::HP_CURRENT) ? attribs.at(EPA::HP_CURRENT) : 500;
    for (int id : skills) unit.skills[id] = 1;
    unit.status->IsGod(god);
}

TEST_F(CombatFormula, EachStepAsATable) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The same seed for each case makes the spread independent of the cases before it.
        world.Get<engine::Random>().Seed(11);
        // The same draws the formula makes: the dodge roll, the critical roll, the spread.
        engine::Random draws(world.Get<engine::Random>());
        // The two rolls are thrown away. They are drawn because the spread is the third number of
        // the sequence, and skipping one would give a different value. The draws come from a copy,
        // so the world's own source stays at its start for the real call.
        draws.Range(0, 1000);
        draws.Range(0, 1000);
        const float spread = draws.Range(0.95f, 1.05f);

        BuffTestUnit self, target;
        Prepare(self, c.self, c.selfSkills, c.selfGod);
        Prepare(target, c.target, c.targetSkills, c.targetGod);
        self.mine = c.mine;
        self.weaponCoefficient = c.weapon;
        const int hpBefore = self.hp;

        // An unlikely start value shows that the call writes the damage itself, also for GOD and
        // DODGE, where 0 is expected.
        int damage = -12345;
        EXPECT_EQ(game::MathUtility::CalculateCombat(self, target, c.modulus, c.fixedDamage, damage),
                  c.result);
        // Stays 0 for a hit that was avoided. An explicit damage goes first; otherwise it is
        // worked out from the copied spread. Rounding is down, not towards zero, which shows for
        // negative damage: -50 x 0.992 = -49.6 becomes -50.
        int expected = 0;
        if (c.damage)
            expected = *c.damage;
        else if (c.result != ECombatResult::GOD && c.result != ECombatResult::DODGE)
            expected = c.fixedDamage +
                       static_cast<int>(
                           std::floor(spread * (static_cast<float>(c.beforeSpread * c.modulus) * 0.001f)));
        EXPECT_EQ(damage, expected);
        // Compared as a change, since the hit points at the start depend on the case.
        EXPECT_EQ(self.hp - hpBefore, c.selfHpChange);
        EXPECT_EQ(self.popups, c.popups);
        EXPECT_EQ(self.addedBuffs, c.selfBuffs);
    }
}

// Defence 250 leaves 75 of 100. The spread then gives 75 x 0.95 = 71.25 to 75 x 1.05 = 78.75,
// rounded down to 71 and 78. A dodge of 0 must fail even against a roll of 0.
TEST_F(CombatFormula, OverManyDrawsNoDodgeAtZeroAndTheSpreadStaysWithinFivePercent) {
    BuffTestUnit self, target;
    Prepare(self, Self(), {}, false);
    Prepare(target, Target({{EPA::DEFENSE, 250}, {EPA::DODGE, 0}}), {}, false);
    world.Get<engine::Random>().Seed(3);
    for (int i = 0; i < 200; ++i) {
        int damage = 0;
        EXPECT_EQ(game::MathUtility::CalculateCombat(self, target, 1000, 0, damage), ECombatResult::NORMAL);
        EXPECT_GE(damage, 71);
        EXPECT_LE(damage, 78);
    }
}

// A length of zero or less gives an empty code. Seeding again with 21 must repeat the five digits,
// which shows that the code draws from the world's source.
TEST_F(CombatFormula, RandomCodesAreDigitsReplayedBySeed) {
    EXPECT_EQ(game::MathUtility::GenerateRandomCode(0), "");
    EXPECT_EQ(game::MathUtility::GenerateRandomCode(-3), "");
    world.Get<engine::Random>().Seed(21);
    const std::string code = game::MathUtility::GenerateRandomCode(5);
    ASSERT_EQ(code.size(), 5u);
    for (char c : code) EXPECT_TRUE(c >= '0' && c <= '9') << code;
    world.Get<engine::Random>().Seed(21);
    EXPECT_EQ(game::MathUtility::GenerateRandomCode(5), code);
    std::set<std::string> codes;
    // The source is not seeded again between these calls. A generator that seeded itself the same
    // way for each call would leave a single entry in the set, while the limit of 15 still allows
    // a few repeats.
    for (int i = 0; i < 20; ++i) codes.insert(game::MathUtility::GenerateRandomCode(8));
    EXPECT_GT(codes.size(), 15u) << "codes follow the source, not one fixed seed";
}

}  // namespace
