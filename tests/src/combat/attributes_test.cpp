// The attribute records: copies, sums and clears by member name between the records and the rows.
#include <gtest/gtest.h>

#include <climits>

#include "src/combat/AttribHelper.h"
#include "src/records/rows/MonsterAttrib.h"
#include "src/records/rows/PlayerAttrib.h"
#include "src/records/rows/SkillBase.h"

namespace {

using game::AttribHelper;
using game::ObscuredPlayerAttrib;

// Every named member a distinct value: 1, 2, ... in the order of the names.
ObscuredPlayerAttrib Numbered(int32_t base = 1) {
    // DamageReduction is out of the loop's reach, so it keeps the default of a new record.
    ObscuredPlayerAttrib r;
    // Vision, the last name, has index 24, so base 1 gives it 25 and base 10 gives it 34. With
    // distinct values, two swapped names show up as wrong numbers.
    for (std::size_t i = 0; i < AttribHelper::AttribNames.size(); ++i)
        AttribHelper::SetAttribValue(&r, AttribHelper::AttribNames[i], base + static_cast<int32_t>(i));
    return r;
}

// Writes by name and reads some members directly before reading them all by name. The direct reads
// are needed because a setter and a getter that mixed up the same two members would still agree
// with each other.
TEST(AttribHelper, NamesReachEveryMemberButDamageReduction) {
    ObscuredPlayerAttrib r = Numbered();
    // Set directly, because the names do not reach it. With 77 stored, the 0 read by name below
    // must come from the name being unknown, not from an empty member.
    r.DamageReduction = 77;
    // Spot checks against the members themselves, first, middle and last of the list.
    EXPECT_EQ(r.NextExp, 1);
    EXPECT_EQ(r.HPMax, 4);
    EXPECT_EQ(r.Vampire, 7);
    EXPECT_EQ(r.Scale, 16);
    EXPECT_EQ(r.Vision, 25);
    for (std::size_t i = 0; i < AttribHelper::AttribNames.size(); ++i)
        EXPECT_EQ(AttribHelper::GetAttribValue(&r, AttribHelper::AttribNames[i]),
                  static_cast<int32_t>(i) + 1);
    EXPECT_EQ(AttribHelper::GetAttribValue(&r, "DamageReduction"), 0) << "not among the names";
    EXPECT_EQ(AttribHelper::GetAttribValue(&r, "hpmax"), 0) << "names match exactly";
    AttribHelper::SetAttribValue(&r, "Unknown", 5);
    // The expected record is built afresh and compared as a whole, so a write under an unknown
    // name may not land in any compared member.
    EXPECT_EQ(r, [] {
        ObscuredPlayerAttrib e = Numbered();
        e.DamageReduction = 77;
        return e;
    }());
    // A null record reads as 0. The template argument is spelled out because nullptr gives the
    // compiler no record type to deduce.
    EXPECT_EQ(AttribHelper::GetAttribValue<ObscuredPlayerAttrib>(nullptr, "HPMax"), 0);
}

TEST(AttribHelper, MergeReplaceAndClear) {
    struct Case {
        const char* what;
        ObscuredPlayerAttrib source, value, expected;
        int op;  // 0 merge, 1 replace, 2 clear
    };
    // INT_MAX + 1 must become INT_MIN, and INT_MIN - 1 must become INT_MAX. The sums wrap in both
    // directions instead of stopping at the limit.
    ObscuredPlayerAttrib wrapSource, wrapValue, wrapSum;
    wrapSource.HPMax = INT_MAX;
    wrapValue.HPMax = 1;
    wrapSum.HPMax = INT_MIN;
    wrapSource.Damage = INT_MIN;
    wrapValue.Damage = -1;
    wrapSum.Damage = INT_MAX;
    // Clearing walks the names, so the values 10 to 34 go back to the default while the 5 in
    // DamageReduction survives.
    ObscuredPlayerAttrib withReduction = Numbered(10);
    withReduction.DamageReduction = 5;
    ObscuredPlayerAttrib clearedReduction;
    clearedReduction.DamageReduction = 5;
    const Case cases[] = {
        {"sum", Numbered(1), Numbered(100),
         [] {
             ObscuredPlayerAttrib e;
             for (std::size_t i = 0; i < AttribHelper::AttribNames.size(); ++i)
                 AttribHelper::SetAttribValue(&e, AttribHelper::AttribNames[i],
                                              101 + 2 * static_cast<int32_t>(i));
             return e;
         }(),
         0},
        {"wraps at 32 bits", wrapSource, wrapValue, wrapSum, 0},
        {"replace", Numbered(3), Numbered(50), Numbered(50), 1},
        {"clear keeps DamageReduction", withReduction, {}, clearedReduction, 2},
    };
    // Each case is copied because the three operations change their first argument. The returned
    // reference must be that same argument, which is what lets calls be nested.
    for (Case c : cases) {
        ObscuredPlayerAttrib& out = c.op == 0   ? AttribHelper::AttribMerger(c.source, c.value)
                                    : c.op == 1 ? AttribHelper::AttribReplace(c.source, c.value)
                                                : AttribHelper::AttribClear(c.source);
        EXPECT_EQ(&out, &c.source) << c.what << ": changed in place";
        EXPECT_EQ(c.source, c.expected) << c.what;
    }

    // Source and value are the same object here, so each member is read and written through both
    // parameters: Vision goes from 25 to 50, not further.
    ObscuredPlayerAttrib self = Numbered(1);
    self.DamageReduction = 9;
    AttribHelper::AttribMerger(self, self);
    EXPECT_EQ(self.Vision, 50) << "merging a record with itself doubles it";
    EXPECT_EQ(self.DamageReduction, 9);

    // Replacing must equal clearing followed by merging, since 0 + value is the value. Nothing of
    // the old Numbered(4) may remain.
    ObscuredPlayerAttrib viaClear = Numbered(4), viaReplace = Numbered(4);
    AttribHelper::AttribMerger(AttribHelper::AttribClear(viaClear), Numbered(30));
    AttribHelper::AttribReplace(viaReplace, Numbered(30));
    EXPECT_EQ(viaClear, viaReplace);
}

TEST(AttribHelper, RowsContributeTheNamesTheyHave) {
    game::PlayerAttrib player;
    player.ID = 1001;
    player.Level = 3;
    player.NextExp = 120;
    player.HPMax = 900;
    player.Vision = 1500;
    ObscuredPlayerAttrib fromPlayer = AttribHelper::CalcObscuredPlayerAttrib(&player);
    EXPECT_EQ(fromPlayer.NextExp, 120);
    EXPECT_EQ(fromPlayer.HPMax, 900);
    EXPECT_EQ(fromPlayer.Vision, 1500);

    game::SkillBase skill;
    skill.ID = 3000;
    skill.Damage = 40;
    skill.CD = 12;
    // The whole record is compared, so the ID 3000 and the CD 12 must not turn up in any
    // attribute; Damage 40 is the one value carried over.
    ObscuredPlayerAttrib fromSkill = AttribHelper::CalcObscuredPlayerAttrib(&skill);
    ObscuredPlayerAttrib expected;
    expected.Damage = 40;
    EXPECT_EQ(fromSkill, expected) << "a skill row has no NextExp, and its other columns are no attributes";

    game::MonsterAttrib monster;
    monster.KillFraction = 300;
    monster.MoveSpeed = 2000;
    EXPECT_EQ(AttribHelper::CalcObscuredPlayerAttrib(&monster).KillFraction, 300);
    EXPECT_EQ(AttribHelper::CalcObscuredPlayerAttrib(&monster).MoveSpeed, 2000);
    // A name that the row type lacks reads as 0, as an unknown name does on the record itself.
    EXPECT_EQ(AttribHelper::GetAttribValue(&monster, "NextExp"), 0);

    EXPECT_EQ(AttribHelper::CalcObscuredPlayerAttrib<game::PlayerAttrib>(nullptr), ObscuredPlayerAttrib{});
}

}  // namespace
