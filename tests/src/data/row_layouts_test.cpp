// Every row's field table against a transcription of the table files' layout made apart from the
// code, so that a swapped or renumbered column anywhere in a row is caught, not only at its ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/rows/BuffBase.h"
#include "src/records/rows/DefaultPlayerEquip.h"
#include "src/records/rows/EquipAttrib.h"
#include "src/records/rows/InstanceTarget.h"
#include "src/records/rows/ItemBase.h"
#include "src/records/rows/LevelGroups.h"
#include "src/records/rows/LevelSetup.h"
#include "src/records/rows/LoginBonus.h"
#include "src/records/rows/LootBoxBase.h"
#include "src/records/rows/MixBase.h"
#include "src/records/rows/MonsterAttrib.h"
#include "src/records/rows/PlayerAttrib.h"
#include "src/records/rows/PlayerCardRows.h"
#include "src/records/rows/RandomItemBase.h"
#include "src/records/rows/RechargeBase.h"
#include "src/records/rows/ShopGoods.h"
#include "src/records/rows/SkillBase.h"
#include "src/records/rows/TableShapes.h"
#include "src/records/rows/TaskBase.h"
#include "src/records/rows/UnitBase.h"

namespace {

using Columns = std::vector<std::pair<std::string, int>>;

// "ID 1, Name 2" -> the pairs, in number order.
Columns Parse(const std::string& text) {
    // Reads pairs until the text runs out. For "ID 1, Name 2" the first pass takes "ID" up to the
    // blank and 1 up to the comma. Names therefore must not contain blanks.
    Columns out;
    std::istringstream in(text);
    std::string name;
    int number = 0;
    while (in >> name >> number) {
        out.emplace_back(name, number);
        in >> std::ws;
        // The comma has to be consumed here, or the next read would take it as a name and fail on
        // the number.
        if (in.peek() == ',') in.get();
    }
    // Sorting by number makes the order of the text irrelevant; FieldsOf sorts the same way, so
    // the two lists can be compared directly.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
}

// The 22 attribute columns, from first on, with the row's other columns.
std::string Attributes(int first, std::string others) {
    // The order of these names is part of the layout, since each column's number is first plus its
    // place in the list. With first = 11, as for SkillBase, HPMax is 11 and Vision is 32; with 5,
    // as for EquipAttrib, they are 5 and 26, and Clip follows at 27.
    static const char* const kNames[] = {
        "HPMax",         "Damage",      "Defense",        "Vampire",     "Dodge",
        "InjuryRebound", "Critical",    "CriticalDamage", "RevertExp",   "RevertHP",
        "RangeBonus",    "FireRate",    "Scale",          "MagnetScale", "HitDefinitionScale",
        "AttackSpeed",   "ReloadSpeed", "DrawSpeed",      "MoveSpeed",   "RotationSpeed",
        "ClipMax",       "Vision"};
    // The attributes are appended after the row's other columns whatever their numbers, as Parse
    // sorts them later.
    for (const char* name : kNames) others += ", " + std::string(name) + " " + std::to_string(first++);
    return others;
}

// Reads the columns that the row declares for the codec. The declared fields are a tuple of
// differently typed items, so std::apply unpacks them and the fold adds the name and number of
// each to one list. No row object is needed.
template <class Row>
Columns FieldsOf() {
    Columns out;
    std::apply(
        [&](const auto&... f) { (out.emplace_back(std::string(f.Name), static_cast<int>(f.Number)), ...); },
        engine::proto::detail::FieldTable<Row>::Value.Items);
    // Rows may declare their fields in any order; only names and numbers are compared.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
}

struct Layout {
    const char* row;
    // A pointer to one instantiation of FieldsOf. They all share this signature, which lets rows
    // of unrelated types stand in one array.
    Columns (*code)();
    std::string expected;
};

// Takes the columns declared in code for each row and compares them with the written layout.
// Exchanging two numbers, say Price 4 and Show 5 in ShopGoods, leaves the first three pairs equal
// and makes the last two differ.
TEST(RowLayouts, EveryColumnOfEveryRowSitsAtItsFieldNumber) {
    using namespace game;
    // Only rows listed here are checked, so a new row type needs an entry of its own, and a
    // changed column has to be changed here as well as in the row. Adjacent string literals join
    // before they are parsed, so a number may stand on the line after its name, as with
    // ActionGround 10.
    const Layout layouts[] = {
        {"UnitBase", &FieldsOf<UnitBase>,
         "ID 1, Name 2, Desc 3, Icon 4, Prefab 5, ShowPrefab 6, DefaultWeapon 7, DefaultSkill 8"},
        {"SkillBase", &FieldsOf<SkillBase>,
         Attributes(11,
                    "ID 1, Type 2, Level 3, Name 4, CD 5, AcrType 6, WeaponID 7, Icon 8, Desc 9, Random 10")},
        {"BuffBase", &FieldsOf<BuffBase>,
         "ID 1, Name 2, Desc 3, Icon 4, Type 5, Time 6, Delta 7, AttribEffect 8, Multipy 9, Add 10, "
         "StartBuff 11, TriggerEffect 12, KeepEffect 13, EndEffect 14, Action 15, Override 16, Show 17"},
        {"PlayerAttrib", &FieldsOf<PlayerAttrib>,
         Attributes(6, "ID 1, Level 2, NextExp 3, KillFraction 4, AssistsFraction 5")},
        {"MonsterAttrib", &FieldsOf<MonsterAttrib>,
         Attributes(5, "ID 1, Level 2, KillFraction 3, AssistsFraction 4")},
        {"EquipAttrib", &FieldsOf<EquipAttrib>,
         Attributes(5,
                    "ID 1, Level 2, Name 3, Coefficient 4, Clip 27, StrengthenPrice 28, StrengthenCount 29")},
        {"DefaultPlayerEquip", &FieldsOf<DefaultPlayerEquip>, "UnitID 1, Index 2, Show 3"},
        {"ItemBase", &FieldsOf<ItemBase>,
         "ID 1, Name 2, Desc 3, MainType 4, SubType 5, Position 6, Icon 7, Quality 8, Model 9, ActionGround "
         "10, AnimatorOverrideController 11, Decomposition 12, Automatic 13, AcrType 14, AcrAngle 15, "
         "SelfViewRange 16, ATK 17, HEA 18, DEF 19, SP 20"},
        {"ShopGoods", &FieldsOf<ShopGoods>, "ShopType 1, Index 2, ItemID 3, Price 4, Show 5"},
        {"LootBoxBase", &FieldsOf<LootBoxBase>, "ID 1, Rewards 2, Number 3, Weight 4, Quality 5, Fx 6"},
        {"TaskBase", &FieldsOf<TaskBase>, "ID 1, Name 2, Desc 3, Weight 4, Condition 5, Param 6, Rewards 7"},
        {"LoginBonus", &FieldsOf<LoginBonus>, "Day 1, Name 2, Rewards 3"},
        {"LevelSetup", &FieldsOf<LevelSetup>,
         "ID 1, Type 2, Name 3, Desc 4, Scene 5, ChapterID 6, PrePose 7, LimitTime 8, RevivalTime 9, "
         "MaxPlayer 10, Musics 11, WinReward 12, LoseReward 13, MvpReward 14, KillerReward 15, AssistsReward "
         "16"},
        {"RandomLevelSetup", &FieldsOf<RandomLevelSetup>, "ID 1, Name 2, Scenes 3"},
        {"ChapterBase", &FieldsOf<ChapterBase>, "ID 1, List 2, Name 3"},
        {"InstanceTarget", &FieldsOf<InstanceTarget>, "ID 1, Order 2, Type 3, Value 4, Value2 5, Desc 6"},
        {"RandomItemBase", &FieldsOf<RandomItemBase>, "ID 1, Type 2, Weight 3, Prefab 4"},
        {"MixBase", &FieldsOf<MixBase>,
         "ID 1, RandomExp 2, RandomHP 3, RandomFraction 4, RandomHPDead 5, HPSegmented 6, LootBoxExpend 7, "
         "ActiveRewards 8, ZhanShaDamage 9, PoFuDamage 10, WuWeiDamage 11, StartTime 12, StopTime 13"},
        {"RandomEmo", &FieldsOf<RandomEmo>, "ID 1, Type 2, Desc 3"},
        {"RandomName", &FieldsOf<RandomName>, "ID 1, Name 2"},
        {"AvatarBase", &FieldsOf<AvatarBase>, "ID 1, Avatar 2"},
        {"FlagsBase", &FieldsOf<FlagsBase>, "ID 1, Flags 2"},
        {"LoadingTips", &FieldsOf<LoadingTips>, "ID 1, Tip 2"},
        {"RechargeGemBase", &FieldsOf<RechargeGemBase>, "ID 1, Name 2, Icon 3, Price 4, Gem 5"},
        {"RechargeGoldBase", &FieldsOf<RechargeGoldBase>, "ID 1, Name 2, Icon 3, Price 4, Gold 5"},
        {"LoginCumulative", &FieldsOf<LoginCumulative>, "Day 1, Name 2, Rewards 3"},
        {"UnitBase::SkillData", &FieldsOf<UnitBase::SkillData>, "SkillID 1, SkillCD 2"},
        {"TablePrice", &FieldsOf<TablePrice>, "MoneyType 1, MoneyNum 2"},
        {"TableReward", &FieldsOf<TableReward>, "MainType 1, SubType 2, Number 3"},
        {"TableRewardKind", &FieldsOf<TableRewardKind>, "MainType 1, SubType 2"},
        {"TableRange", &FieldsOf<TableRange>, "Min 1, Max 2"},
    };
    // Compares whole lists, so a missing or extra column fails as well as a moved one. EXPECT lets
    // the loop go on to the other rows, and the row's name is printed because the lists alone
    // would not identify it.
    for (const Layout& layout : layouts) EXPECT_EQ(layout.code(), Parse(layout.expected)) << layout.row;
}

}  // namespace
