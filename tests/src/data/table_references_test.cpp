/*
 * Checks that the content build refuses tables whose rows point at rows that do not exist or do
 * not fit. A base set of ten sources is consistent as a whole, and one test proves that it builds.
 * Each broken case then swaps in or adds a single source and looks for the message naming the
 * file, row and member at fault. The base set therefore has to stay valid: an error in it would
 * blur what each case shows, and several expected row numbers depend on the order of its rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/content/ContentBuild.h"

namespace fs = std::filesystem;

namespace {

// A small consistent folder: one hero with its weapon, skill and pet, one PvE level of a chapter.
const std::vector<std::pair<const char*, const char*>> kBase{
    {"UnitBase.json", R"([{"ID": 1001, "DefaultWeapon": 5001, "DefaultSkill": 3013}, {"ID": 3000}])"},
    {"SkillBase.json", R"([{"ID": 3013, "Type": 2, "Level": 1}])"},
    {"BuffBase.json", R"([{"ID": 3013, "StartBuff": [1]}, {"ID": 1, "AttribEffect": "MOVE_SPEED"}])"},
    {"PlayerAttrib.json", R"([{"ID": 1001, "Level": 1}])"},
    {"ItemBase.json", R"([{"ID": 1001, "MainType": 1, "SubType": 5, "Quality": 3},
                          {"ID": 5001, "MainType": 1, "SubType": 1, "Quality": 1},
                          {"ID": 4000, "MainType": 1, "SubType": 3, "Quality": 2}])"},
    {"EquipAttrib.json", R"([{"ID": 1001, "Level": 1}, {"ID": 5001, "Level": 1}, {"ID": 4000, "Level": 1}])"},
    {"ShopGoods.json",
     R"([{"ShopType": 2002, "Index": 1, "ItemID": 4000, "Price": {"MoneyType": 2, "MoneyNum": 1}}])"},
    {"ChapterBase.json", R"([{"ID": 1}])"},
    {"LevelSetup.json", R"([{"ID": 6001, "Type": 8, "Scene": "Battle_PvE_01", "ChapterID": 1, "MaxPlayer": 3,
                             "WinReward": [{"MainType": 2, "SubType": 4000, "Number": 1}]}])"},
    {"InstanceTarget.json", R"([{"ID": 6001, "Order": 1, "Type": 1, "Value": 6001}])"},
};

// One case of the parameterized test. File may also name a table the base set lacks, such as
// MonsterAttrib.json, in which case the source is added instead of replacing one.
struct BrokenReference {
    const char* Label;
    const char* File;  // replaces the base folder's source of that name
    const char* Text;
    const char* Error;  // the file that holds the broken reference, its row and member, and why
};

// Serves both the plain test and the parameterized one. A TEST_F may use a TestWithParam fixture
// as long as it never calls GetParam(). Each test gets a new fixture object and with it a new
// temp, so no output carries over from one build to the next.
class TableReferences : public ::testing::TestWithParam<BrokenReference> {
protected:
    // Writes the whole base set first and the given source second, so that a source of the same
    // name ends up with the case's text; the other order would restore the valid one. A null file
    // leaves the base set as it is, and text is then not used.
    tumbleroo::content::BuildReport BuildWith(const char* file, const char* text) {
        for (const auto& [name, source] : kBase) temp.Write(std::string("src/tables/") + name, source);
        if (file) temp.Write(std::string("src/tables/") + file, text);
        return tumbleroo::content::Build(temp / "src", temp / "out");
    }
    tumbleroo::test::TempDir temp;
};

TEST_F(TableReferences, AConsistentFolderBuilds) {
    auto report = BuildWith(nullptr, nullptr);
    // The streamed message is evaluated only when the check fails, so errors[0] is read only if
    // there is an error.
    EXPECT_TRUE(report.errors.empty()) << report.errors[0];
    // With the ten base sources this comes to 13 files.
    EXPECT_EQ(report.files, static_cast<int>(kBase.size()) + 3);  // and the two bundles and server.json
}

// Looks for the expected message among the errors instead of requiring it to be the only one,
// because a replaced source can upset more than one reference. UnitBase.json is part of the base
// set in every case, so its missing output shows that nothing was written for the tables.
TEST_P(TableReferences, ABrokenOneFailsWithFileRowAndMember) {
    auto report = BuildWith(GetParam().File, GetParam().Text);
    EXPECT_THAT(report.errors, ::testing::Contains(::testing::HasSubstr(GetParam().Error)));
    EXPECT_FALSE(fs::exists(temp / "out/resources/UnitBase.bytes"));  // no half-checked table set
}

// The file in the message is the one holding the reference, which need not be the one replaced.
// SkillBuff, for example, drops row 3013 from BuffBase.json, yet the error is reported for
// SkillBase.json, whose row 0 needs it. PetUnit works by arithmetic: item 4000 needs unit 4000 -
// 1000 = 3000, and the unit 4000 supplied there does not satisfy it. Indexes in brackets also
// count from zero, so StartBuff[1] is the 9 in [1, 9].
INSTANTIATE_TEST_SUITE_P(
    Sources, TableReferences,
    ::testing::Values(
        BrokenReference{"ShopArticle", "ShopGoods.json",
                        R"([{"ShopType": 2002, "Index": 1, "ItemID": 4000, "Price": {"MoneyType": 2}},
                            {"ShopType": 2002, "Index": 2, "ItemID": 4404, "Price": {"MoneyType": 2}}])",
                        "ShopGoods.json: row 1: ItemID: no ItemBase row 4404"},
        BrokenReference{"ShopSection", "ShopGoods.json",
                        R"([{"ShopType": 2000, "Index": 1, "ItemID": 4000, "Price": {"MoneyType": 2}}])",
                        "ShopGoods.json: row 0: ItemID: item 4000 does not belong in shop section 2000"},
        BrokenReference{"ShopMoney", "ShopGoods.json",
                        R"([{"ShopType": 2002, "Index": 1, "ItemID": 4000, "Price": {"MoneyType": 3}}])",
                        "ShopGoods.json: row 0: Price.MoneyType: no money type 3"},
        BrokenReference{"LevelChapter", "LevelSetup.json",
                        R"([{"ID": 6001, "Type": 8, "Scene": "S", "ChapterID": 2, "MaxPlayer": 1}])",
                        "LevelSetup.json: row 0: ChapterID: no ChapterBase row 2"},
        BrokenReference{"LevelPrePose", "LevelSetup.json",
                        R"([{"ID": 6001, "Type": 8, "Scene": "S", "MaxPlayer": 1},
                            {"ID": 6002, "Type": 8, "Scene": "S", "PrePose": 6000, "MaxPlayer": 1}])",
                        "LevelSetup.json: row 1: PrePose: no LevelSetup row 6000"},
        BrokenReference{"LevelReward", "LevelSetup.json",
                        R"([{"ID": 6001, "Type": 8, "Scene": "S", "MaxPlayer": 1,
                             "LoseReward": [{"MainType": 1, "SubType": 1}, {"MainType": 2, "SubType": 77}]}])",
                        "LevelSetup.json: row 0: LoseReward[1].SubType: no ItemBase row 77"},
        BrokenReference{"TargetLevel", "InstanceTarget.json", R"([{"ID": 6009, "Order": 1, "Type": 1}])",
                        "InstanceTarget.json: row 0: ID: no PvE LevelSetup row 6009"},
        BrokenReference{"SkillBuff", "BuffBase.json", R"([{"ID": 1}])",
                        "SkillBase.json: row 0: ID: skill 3013 has no BuffBase row of its id"},
        BrokenReference{"StartBuff", "BuffBase.json", R"([{"ID": 3013, "StartBuff": [1, 9]}, {"ID": 1}])",
                        "BuffBase.json: row 0: StartBuff[1]: no BuffBase row 9"},
        BrokenReference{"BuffAttribute", "BuffBase.json",
                        R"([{"ID": 3013}, {"ID": 1, "AttribEffect": "MOVESPEED"}])",
                        "BuffBase.json: row 1: AttribEffect: no attribute named MOVESPEED"},
        BrokenReference{"HeroUnit", "UnitBase.json", R"([{"ID": 3000}])",
                        "ItemBase.json: row 0: ID: hero without a UnitBase row of its id 1001"},
        BrokenReference{"PetUnit", "UnitBase.json",
                        R"([{"ID": 1001, "DefaultWeapon": 5001, "DefaultSkill": 3013}, {"ID": 4000}])",
                        "ItemBase.json: row 2: ID: pet without a UnitBase row 3000 (item id - 1000)"},
        BrokenReference{"HeroWeapon", "UnitBase.json",
                        R"([{"ID": 1001, "DefaultWeapon": 4000}, {"ID": 3000}])",
                        "UnitBase.json: row 0: DefaultWeapon: no weapon ItemBase row 4000"},
        BrokenReference{"WeaponLevels", "EquipAttrib.json",
                        R"([{"ID": 1001, "Level": 1}, {"ID": 4000, "Level": 1}])",
                        "ItemBase.json: row 1: ID: equipment without an EquipAttrib row 5001 level 1"},
        BrokenReference{"MonsterUnit", "MonsterAttrib.json", R"([{"ID": 2001, "Level": 1}])",
                        "MonsterAttrib.json: row 0: ID: no UnitBase row 2001"},
        BrokenReference{"PoolLevel", "RandomLevelSetup.json", R"([{"ID": 1, "Scenes": [6001, 4001]}])",
                        "RandomLevelSetup.json: row 0: Scenes[1]: no LevelSetup row 4001"}),
    [](const auto& info) { return std::string(info.param.Label); });

}  // namespace
