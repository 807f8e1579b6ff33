// Buffs on one unit, frame by frame at 1/60 s: what each kind of row changes while it lasts and
// what is left when it ends.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/combat/BuffManager.h"
#include "src/records/rows/BuffBase.h"
#include "tests/src/combat/BuffTestUnit.h"
#include "tests/src/data/TableTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::EInfoPopupType;
using game::EPA;
using tumbleroo::test::BuffTestUnit;

// Builds one table row. Time and Delta are in milliseconds: a Time of 1000 lasts about 60 frames.
// Multipy is per mille and Add is a plain amount, so DAMAGE 100 with 200 and 10 becomes 100 + 20 +
// 10 = 130.
game::BuffBase Row(int id, int type, int time, std::string attrib, int multipy, int add, int delta = 0,
                   int override_ = 0, std::vector<int32_t> startBuff = {}) {
    game::BuffBase row;
    row.ID = id;
    row.Type = type;
    row.Time = time;
    row.Delta = delta;
    row.AttribEffect = std::move(attrib);
    row.Multipy = multipy;
    row.Add = add;
    row.Override = override_;
    row.StartBuff = std::move(startBuff);
    return row;
}

// Values for the Type column. A once row acts when it is added and is not kept in the list, a keep
// row holds its change until its Time is over, and a delta row acts again every Delta
// milliseconds.
constexpr int kOnce = 0, kKeep = 1, kDelta = 2;

// Writes a small buff table and sets up one unit with round base values, so each expected number
// can be worked out from its row by hand.
class Buffs : public tumbleroo::test::WorldFixture {
protected:
    Buffs() {
        folder.WriteTable<game::BuffBase>("BuffBase",
                                          {
                                              Row(10, kKeep, 1000, "DAMAGE", 200, 10),
                                              Row(11, kKeep, 1000, "DAMAGE", 100, 0),
                                              Row(12, kKeep, 1000, "DAMAGE", 100, 0),
                                              Row(20, kDelta, 3000, "HP_CURRENT", 0, 50, 1000),
                                              Row(21, kDelta, 3000, "DAMAGE", 0, 5, 1000),
                                              Row(30, kKeep, 1000, "HP_MAX", 500, 0),
                                              Row(40, kKeep, 500, "GOD", 0, 0),
                                              Row(50, kKeep, 500, "SKILL", 0, 3011),
                                              Row(60, kOnce, 0, "DAMAGE", 0, 7),
                                              Row(61, kOnce, 0, "", 900, 900),
                                              Row(70, kKeep, 1000, "DODGE", 0, 100, 0, 0),
                                              Row(71, kKeep, 1000, "DODGE", 0, 100, 0, 1),
                                              Row(80, kKeep, -1, "DEFENSE", 0, 3),
                                              Row(90, kOnce, 0, "HP_CURRENT", 0, -30),
                                              Row(91, kOnce, 0, "HP_CURRENT", 100, 0),
                                              Row(100, kOnce, 0, "DAMAGE", 0, 1, 0, 0, {100, 10}),
                                              Row(110, kKeep, 1000, "NO_SUCH_ATTRIBUTE", 0, 99),
                                          },
                                          1);
        world.Get<engine::Resources>().Mount(folder.Root());
        // The unit sits in an optional so that it can be created after the table is mounted and
        // built anew for each sequence.
        unit.emplace();
        unit->hp = 300;
        unit->base = {{EPA::HP_MAX, 1000}, {EPA::DAMAGE, 100}, {EPA::DODGE, 100}, {EPA::DEFENSE, 100}};
    }
    void Step() { unit->buffs.FrameStep(1.0f / 60.0f); }

    tumbleroo::test::ContentFolder folder;
    // Declared after the folder and so destroyed before it; both go before the base fixture and
    // its world.
    std::optional<BuffTestUnit> unit;
};

// The probes from here to Active share one signature, so a sequence can hold any of them as a
// plain function pointer.
int Damage(BuffTestUnit& u) {
    return u.GetAttrib(EPA::DAMAGE);
}
int HP(BuffTestUnit& u) {
    return u.hp;
}
int HPMax(BuffTestUnit& u) {
    return u.GetAttrib(EPA::HP_MAX);
}
// Turned into 0 or 1 to fit the integer expectations of the sequences.
int God(BuffTestUnit& u) {
    return u.status->IsGod() ? 1 : 0;
}
// Row 50 carries the skill id 3011 in its Add column, and the level granted for it is 1.
int Skill(BuffTestUnit& u) {
    return u.SkillLevel(3011);
}
int Dodge(BuffTestUnit& u) {
    return u.GetAttrib(EPA::DODGE);
}
int Defense(BuffTestUnit& u) {
    return u.GetAttrib(EPA::DEFENSE);
}
int Active(BuffTestUnit& u) {
    return static_cast<int>(u.buffs.BuffList().size());
}

// Frame f: the buffs of f are added, the expectations of f checked, then one frame passes.
struct Sequence {
    const char* name;
    std::vector<std::pair<int, int>> adds;  // (frame, buff id)
    int (*probe)(BuffTestUnit&);
    std::vector<std::pair<int, int>> expect;  // (frame, value)
    // False makes the unit another client's copy. Attributes still change on it, but its hit
    // points are left alone.
    bool mine = true;
};

// The expected values follow from the rows. HP_MAX 1000 to 1500 keeps 300 hit points at 30 %, so
// 450. Row 91 heals 1000 x 100 / 1000 = 100. Row 100 lists itself and row 10, giving 100 + 20 + 10
// + 1 = 131. Row 61 has no attribute, so its 900s must not reach the DAMAGE that row 60 changed
// before it.
TEST_F(Buffs, SequencesOnOneUnit) {
    const Sequence sequences[] = {
        {"keep: value + value x multiplier / 1000 + addend while it lasts",
         {{0, 10}},
         Damage,
         {{0, 130}, {55, 130}, {65, 100}}},
        {"two keeps add their multipliers", {{0, 11}, {0, 12}}, Damage, {{0, 120}, {70, 100}}},
        {"a heal over time heals at its first frame and each second, and its end hurts nothing",
         {{0, 20}},
         HP,
         {{0, 300}, {1, 350}, {61, 350}, {62, 400}, {122, 450}, {180, 450}, {240, 450}}},
        {"a heal over time on another client's copy changes no hit points",
         {{0, 20}},
         HP,
         {{1, 300}, {240, 300}},
         false},
        {"an attribute over time grows each tick and its end takes every tick back",
         {{0, 21}},
         Damage,
         {{1, 105}, {62, 110}, {122, 115}, {180, 115}, {181, 100}}},
        {"an attribute over time on another client's copy still changes",
         {{0, 21}},
         Damage,
         {{122, 115}},
         false},
        {"HP_MAX +50 % keeps the percentage of hit points", {{0, 30}}, HP, {{0, 450}, {70, 300}}},
        {"HP_MAX +50 % raises the maximum", {{0, 30}}, HPMax, {{0, 1500}, {70, 1000}}},
        {"HP_MAX on another client's copy leaves the hit points", {{0, 30}}, HP, {{0, 300}}, false},
        {"a once hurt", {{0, 90}}, HP, {{0, 270}}},
        {"a once heal by a share of the maximum", {{0, 91}}, HP, {{0, 400}}},
        {"a once modifier stays for the life of the unit", {{0, 60}}, Damage, {{0, 107}, {300, 107}}},
        {"a once buff is never kept", {{0, 60}}, Active, {{0, 0}}},
        {"a pooled buff reused by a row without attribute changes nothing",
         {{0, 60}, {1, 61}},
         Damage,
         {{2, 107}}},
        {"invincible while a GOD buff lasts", {{0, 40}}, God, {{0, 1}, {29, 1}, {31, 0}}},
        {"a SKILL buff grants one level while it lasts", {{0, 50}}, Skill, {{0, 1}, {29, 1}, {31, 0}}},
        {"Override 0 restarts: the old change is taken back first",
         {{0, 70}, {30, 70}},
         Dodge,
         {{30, 200}, {80, 200}, {95, 100}}},
        {"another Override leaves the running buff alone and starts nothing",
         {{0, 71}, {30, 71}},
         Dodge,
         {{30, 200}, {55, 200}, {65, 100}}},
        {"a negative Time never runs out", {{0, 80}}, Defense, {{0, 103}, {600, 103}}},
        {"a start list that leads back to itself starts each buff once", {{0, 100}}, Damage, {{0, 131}}},
        {"an attribute name that is no attribute changes nothing", {{0, 110}}, Damage, {{0, 100}}},
        {"an unknown id adds nothing", {{0, 999}}, Active, {{0, 0}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        // A new unit drops the buffs and modifiers of the previous sequence, including once
        // modifiers, which would otherwise stay for the life of the unit.
        unit.emplace();
        unit->hp = 300;
        unit->base = {{EPA::HP_MAX, 1000}, {EPA::DAMAGE, 100}, {EPA::DODGE, 100}, {EPA::DEFENSE, 100}};
        unit->mine = s.mine;
        int last = 0;
        // The run ends at the latest expected frame, so the expectations need no order. An add
        // placed after that frame would not take place.
        for (const auto& [frame, value] : s.expect) last = std::max(last, frame);
        // Adding, checking and stepping in this order means that frame f is checked after f steps,
        // with the buffs of f already added. A keep therefore shows at frame 0, while the first
        // tick of a delta row shows at frame 1. The next ticks follow a second apart, at 62 and
        // 122.
        for (int frame = 0; frame <= last; ++frame) {
            for (const auto& [at, id] : s.adds)
                if (at == frame) unit->buffs.AddBuff(id);
            for (const auto& [at, value] : s.expect)
                if (at == frame) {
                    EXPECT_EQ(s.probe(*unit), value) << "frame " << frame;
                }
            Step();
        }
    }
    // Left by the last sequence, which adds the id 999 that no row has. The message names the
    // table and the id.
    EXPECT_TRUE(world.LogContains("BuffManager: 找不到表格数据BuffBase ID:999"));
}

// Row 91 heals a tenth of the maximum 1000, so 100, and row 90 hurts by 30. The popups keep the
// order of the adds, and the hurt is shown with its minus sign.
TEST_F(Buffs, HealsAndHurtsShowTheirAmountOverTheUnit) {
    unit->buffs.AddBuff(91);
    unit->buffs.AddBuff(90);
    EXPECT_EQ(unit->popups,
              (std::vector<std::pair<EInfoPopupType, int>>{{EInfoPopupType::PLAYER_RECOVERY, 100},
                                                           {EInfoPopupType::PLAYER_DAMAGE, -30}}));
}

// Keeping the percentage of hit points needs a division by the old maximum. With a maximum of 0
// there is no such percentage, so the 300 hit points stay and the case is logged.
TEST_F(Buffs, HPMaxWithoutAMaximumChangesTheMaximumOnly) {
    unit->base[EPA::HP_MAX] = 0;
    unit->buffs.AddBuff(30);
    EXPECT_EQ(unit->hp, 300);
    EXPECT_TRUE(world.LogContains("BuffManager: HP_MAX 0"));
}

TEST_F(Buffs, ADeadUnitTakesNoBuffsAndItsDeathEndsThemAll) {
    unit->buffs.AddBuff(10);
    unit->buffs.AddBuff(40);
    ASSERT_EQ(unit->buffs.BuffList().size(), 2u);
    // The unit is marked dead before the list is cleared. Clearing must still take the changes
    // back: DAMAGE goes from 130 to 100 and the invincibility ends.
    unit->dead = true;
    unit->buffs.Clear();
    EXPECT_TRUE(unit->buffs.BuffList().empty());
    EXPECT_EQ(Damage(*unit), 100);
    EXPECT_FALSE(unit->status->IsGod());
    // Row 10 was accepted while the unit lived; now the same call must leave the list empty.
    unit->buffs.AddBuff(10);
    EXPECT_TRUE(unit->buffs.BuffList().empty());
}

}  // namespace
