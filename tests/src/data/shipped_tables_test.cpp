/*
 * Builds the source tree's content folder into a temporary directory, mounts the result and reads
 * it back through the client's manager singletons. One test loads a long list of tables, expects a
 * silent log and checks the references between the decoded rows. The other asks for particular
 * ids, level types and shop sections that must be present. Mounting has to come before the first
 * use of a manager, because a table is loaded once per world and then kept.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "src/data/AllTables.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"
#include "tools/content/ContentBuild.h"
#include "tools/content/tables/TableChecks.h"

namespace fs = std::filesystem;

namespace {

// Builds the game's own content/ and loads every shipped table from it through the client's managers.
class ShippedTables : public tumbleroo::test::WorldFixture {
protected:
    // Build errors become test failures without stopping the run, so all of them are listed at
    // once. The log is cleared last, so what the tests find in it comes from table loading and not
    // from the build or the mount.
    ShippedTables() {
        auto report = tumbleroo::content::Build(fs::path(TUMBLEROO_SOURCE_DIR) / "content", out);
        for (const auto& e : report.errors) ADD_FAILURE() << e;
        world.Get<engine::Resources>().Mount(out);
        world.ClearCapturedLog();
    }
    // Must stay declared before out, whose initializer calls temp.Path(): members are initialized
    // in declaration order.
    tumbleroo::test::TempDir temp;
    fs::path out = temp.Path();
};

// The comma fold runs the lambda once per manager, left to right. Instance() loads the table on
// first use, and an empty table is reported under its own name without keeping the later ones from
// loading.
template <class... Managers>
void LoadInto(tumbleroo::content::TableSet& set) {
    (
        [&] {
            const auto& rows = Managers::Instance().GetAllItem();
            EXPECT_FALSE(rows.empty()) << Managers::TableName();
            set.Get<typename Managers::Row>() = {true, std::string(Managers::TableName()), rows};
        }(),
        ...);
}

TEST_F(ShippedTables, EveryTableLoadsWithoutALogLineAndEveryReferenceResolves) {
    using namespace game;
    tumbleroo::content::TableSet set;
    LoadInto<UnitBaseManager, SkillBaseManager, BuffBaseManager, PlayerAttribManager, MonsterAttribManager,
             EquipAttribManager, DefaultPlayerEquipManager, ItemBaseManager, ShopGoodsManager,
             LootBoxBaseManager, TaskBaseManager, LoginBonusManager, LoginCumulativeManager,
             LevelSetupManager, RandomLevelSetupManager, ChapterBaseManager, InstanceTargetManager,
             RandomItemBaseManager, MixBaseManager, RandomEmoManager, RandomNameManager, AvatarBaseManager,
             FlagsBaseManager, LoadingTipsManager, RechargeGemBaseManager, RechargeGoldBaseManager>(set);
    for (const auto& line : world.CapturedLog()) ADD_FAILURE() << line;
    // The rows as the client decoded them, not only the sources the pipeline checked.
    for (const auto& error : tumbleroo::content::CheckTableReferences(set)) ADD_FAILURE() << error;
}

// Ids the code names directly: each must have its row.
TEST_F(ShippedTables, RowsTheCodeAsksForByIdExist) {
    using namespace game;
    auto& levels = LevelSetupManager::Instance();
    for (int id : {2000, 3000, 7000, 8000}) EXPECT_NE(levels.GetItem(id), nullptr) << "level " << id;
    ASSERT_NE(levels.GetItem(7000), nullptr);
    EXPECT_EQ(levels.GetItem(7000)->MaxPlayer, 2);  // private-room joins expect exactly two players
    // Walks the enum by its numeric values, so each number from OnlineTurbulence to OnlinePvE
    // needs at least one level.
    for (int type = static_cast<int>(ELevelType::OnlineTurbulence);
         type <= static_cast<int>(ELevelType::OnlinePvE); ++type) {
        bool found = false;
        for (const auto& level : levels.GetAllItem()) found = found || level.Type == type;
        EXPECT_TRUE(found) << "no level of type " << type;
    }
    for (int mode : {1, 2}) EXPECT_NE(RandomLevelSetupManager::Instance().GetItem(mode), nullptr) << mode;
    for (auto pet : {EPetType::Cat, EPetType::Dog}) {
        const int unit = static_cast<int>(pet);
        EXPECT_NE(UnitBaseManager::Instance().GetItem(unit), nullptr) << unit;
        // A pet's item id is its unit id plus 1000: Cat is unit 3000, so its item is 4000.
        EXPECT_NE(ItemBaseManager::Instance().GetItem(unit + 1000), nullptr) << unit;
    }
    for (int skill = 3000; skill <= 3017; ++skill)
        EXPECT_NE(SkillBaseManager::Instance().GetItem(skill, 1), nullptr) << skill;
    EXPECT_NE(SkillBaseManager::Instance().GetItem(static_cast<int>(ESkillType::KuoRongDanJia), 1), nullptr);
    for (int buff : {1000, 3000, 3010, 3020, 3030})
        EXPECT_NE(BuffBaseManager::Instance().GetItem(buff), nullptr) << buff;
    for (auto shop : {EShopType::Hero, EShopType::Skin, EShopType::Pet, EShopType::Cloak})
        EXPECT_FALSE(ShopGoodsManager::Instance().GetItems(static_cast<int>(shop)).empty())
            << static_cast<int>(shop);
    // The air raid is a monster of its own id.
    EXPECT_NE(MonsterAttribManager::Instance().GetItem(8000, 1), nullptr);
}

}  // namespace
