#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "src/data/UnitTables.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"
#include "tools/content/ContentBuild.h"

namespace fs = std::filesystem;

namespace {

// Builds the game's own content/ and loads every shipped table from it.
class ShippedTables : public tumbleroo::test::WorldFixture {
protected:
    ShippedTables() {
        const char* source = std::getenv("TUMBLEROO_SOURCE_DIR");
        auto report = tumbleroo::content::Build(fs::path(source ? source : ".") / "content", out);
        for (const auto& e : report.errors) ADD_FAILURE() << e;
        world.Get<engine::Resources>().Mount(out);
        world.ClearCapturedLog();
    }
    tumbleroo::test::TempDir temp;
    fs::path out = temp.Path();
};

TEST_F(ShippedTables, EveryTableLoadsWithoutALogLine) {
    EXPECT_FALSE(game::UnitBaseManager::Instance().GetAllItem().empty());
    EXPECT_FALSE(game::SkillBaseManager::Instance().GetAllItem().empty());
    EXPECT_FALSE(game::BuffBaseManager::Instance().GetAllItem().empty());
    EXPECT_FALSE(game::PlayerAttribManager::Instance().GetAllItem().empty());
    EXPECT_FALSE(game::MonsterAttribManager::Instance().GetAllItem().empty());
    EXPECT_FALSE(game::EquipAttribManager::Instance().GetAllItem().empty());
    EXPECT_FALSE(game::DefaultPlayerEquipManager::Instance().GetAllItem().empty());
    for (const auto& line : world.CapturedLog()) ADD_FAILURE() << line;
}

TEST_F(ShippedTables, HeroRowsReferToEachOther) {
    for (const auto& unit : game::UnitBaseManager::Instance().GetAllItem()) {
        if (unit.DefaultSkill > 0)
            EXPECT_NE(game::SkillBaseManager::Instance().GetItem(unit.DefaultSkill, 1), nullptr) << unit.ID;
        if (unit.DefaultWeapon > 0)
            EXPECT_NE(game::EquipAttribManager::Instance().GetItem(unit.DefaultWeapon, 1), nullptr)
                << unit.ID;
    }
    for (const auto& buff : game::BuffBaseManager::Instance().GetAllItem())
        for (int id : buff.StartBuff)
            EXPECT_NE(game::BuffBaseManager::Instance().GetItem(id), nullptr) << buff.ID;
}

}  // namespace
