/*
 * Runs the content build on JSON table sources written by each test and checks what comes out. The
 * good case follows a table from JSON through the packed .bytes file to the client's manager. The
 * error cases feed in one bad source next to a valid one and expect a single message that names
 * the file and the problem, with no table written. Sources go under src/tables and results under
 * out, both below a directory made for the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "src/data/UnitTables.h"
#include "tests/support/WorldFixture.h"
#include "tools/content/ContentBuild.h"
#include "tools/content/tables/TableFileWriter.h"

namespace fs = std::filesystem;

namespace {

class TablePipeline : public tumbleroo::test::WorldFixture {
protected:
    // The directory is named after the running test so that tests do not share files. It is
    // removed first as well as in the destructor, because an interrupted run can leave old sources
    // behind that the build would pick up.
    TablePipeline() {
        root = fs::temp_directory_path() /
               ("tumbleroo-tables-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
    }
    ~TablePipeline() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

TEST_F(TablePipeline, WritesATableTheClientReads) {
    Write("src/tables/SkillBase.json",
          R"([{"ID": 3000, "Level": 1, "Name": "穿墙弹", "Damage": 12},
              {"ID": 3000, "Level": 2, "Name": "穿墙弹", "Damage": -3}])");
    auto report = tumbleroo::content::Build(root / "src", root / "out");
    ASSERT_TRUE(report.errors.empty()) << report.errors[0];
    EXPECT_EQ(report.files, 4);  // the table, the two bundles and server.json
    auto bytes = engine::ReadFileBytes(root / "out/resources/SkillBase.bytes");
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.back(), 0);  // the pipeline always hides the stream behind a key byte
    EXPECT_EQ(bytes.back(), tumbleroo::content::TableKeyByte("SkillBase"));

    world.Get<engine::Resources>().Mount(root / "out");
    // Asks for level 2, so the lookup must tell two rows with ID 3000 apart, and the negative
    // Damage must survive encoding.
    const game::SkillBase* skill = game::SkillBaseManager::Instance().GetItem(3000, 2);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->Name, "穿墙弹");
    EXPECT_EQ(skill->Damage, -3);
    EXPECT_TRUE(world.CapturedLog().empty());
}

struct BadSource {
    const char* Label;
    const char* File;
    const char* Text;
    const char* Error;  // what the error must say besides the file name
};

class TablePipelineErrors : public TablePipeline, public ::testing::WithParamInterface<BadSource> {};

TEST_P(TablePipelineErrors, NameFileRowAndMember) {
    Write(std::string("src/tables/") + GetParam().File, GetParam().Text);
    // A valid table beside the bad one: its missing output shows that an error anywhere holds back
    // the whole set.
    Write("src/tables/BuffBase.json", R"([{"ID": 1}])");
    auto report = tumbleroo::content::Build(root / "src", root / "out");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_THAT(report.errors[0], ::testing::HasSubstr(GetParam().File));
    EXPECT_THAT(report.errors[0], ::testing::HasSubstr(GetParam().Error));
    EXPECT_FALSE(fs::exists(root / "out/resources/BuffBase.bytes"));  // no half-built table set
}

// Row numbers count from zero, so the bad second row of WrongType is reported as row 1. Members of
// nested objects are given as a dotted path. NotJson expects no more than the file name, which
// leaves the parser's wording free.
INSTANTIATE_TEST_SUITE_P(
    Sources, TablePipelineErrors,
    ::testing::Values(
        BadSource{"WrongType", "UnitBase.json", R"([{"ID": 1}, {"ID": "two"}])",
                  "row 1: ID: expected an integer"},
        BadSource{"UnknownMember", "UnitBase.json", R"([{"ID": 1, "Hp": 3}])", "row 0: Hp: unknown member"},
        BadSource{"Nested", "EquipAttrib.json", R"([{"ID": 1, "StrengthenPrice": {"MoneyNum": 1.5}}])",
                  "row 0: StrengthenPrice.MoneyNum"},
        BadSource{"UnknownTable", "BuffBase2.json", R"([])", "no table type named BuffBase2"},
        BadSource{"NotAnArray", "UnitBase.json", R"({"ID": 1})", "expected an array of rows"},
        BadSource{"NotJson", "UnitBase.json", R"([{"ID": )", "UnitBase.json"}),
    [](const auto& info) { return std::string(info.param.Label); });

}  // namespace
