/*
 * Checks which source answers a resource request: the built-in files, or the asset bundle
 * registered for that kind. A test encodes a small bundle in memory, opens it and hands it to
 * ResourcesManager, then loads by kind and name. A registered bundle replaces the built-in files
 * for its whole kind, with no fallback for names it lacks, and other kinds stay as they were.
 */
#include <gtest/gtest.h>

#include "engine/assets/bundles/AssetBundle.h"
#include "engine/assets/bundles/BundleWriter.h"
#include "src/core/ResourcesManager.h"
#include "src/data/LevelTables.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using game::ResourcesManager;

// Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function that returns one.
std::shared_ptr<engine::AssetBundle> Bundle(const std::vector<engine::BundleEntry>& entries) {
    auto written = engine::EncodeBundle(entries);
    EXPECT_TRUE(written.Ok()) << written.error;
    return engine::AssetBundle::Open(written.bytes).bundle;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class Resources : public tumbleroo::test::ClientFixture {
protected:
    void SetUp() override {
        Write("resources/Note.txt", "built-in");
        Mount();
    }
    // The marker keeps a missing asset apart from one whose text is empty.
    std::string Text(const char* type, const char* name) {
        auto asset = ResourcesManager::Instance().Load<engine::TextAsset>(type, name);
        return asset ? std::string(asset->text()) : "<none>";
    }
};

TEST_F(Resources, BuiltInServesAKindUntilItsBundleArrivesAndNeverAfter) {
    EXPECT_EQ(Text("Table", "Note"), "built-in");
    EXPECT_NE(Text("Table", "LevelSetup"), "<none>");
    EXPECT_EQ(Text("Table", "../resources/Note"), "<none>");  // names never reach the file system

    ResourcesManager::Instance().OnAssetBundle("Table", Bundle({{"Other.bytes", Bytes("first")}}));
    EXPECT_EQ(Text("Table", "Note"), "<none>");
    EXPECT_EQ(Text("Table", "Other"), "first");
    EXPECT_EQ(Text("Action", "Note"), "built-in");

    // A second bundle for the same kind takes the place of the first.
    ResourcesManager::Instance().OnAssetBundle("Table", Bundle({{"Other.bytes", Bytes("second")}}));
    EXPECT_EQ(Text("Table", "Other"), "second");
    // Clear does not drop registered bundles, so the kind does not return to its built-in files.
    ResourcesManager::Instance().Clear();
    EXPECT_EQ(Text("Table", "Other"), "second");
}

TEST_F(Resources, TheTableBundleFeedsTablesReadAfterIt) {
    // The rows of the built-in LevelSetup, served from a bundle instead.
    auto builtIn = world.Get<engine::Resources>().Load<engine::TextAsset>("LevelSetup");
    ASSERT_TRUE(builtIn);
    // Registered before the first GetItem, since only tables read afterwards take their rows from
    // it.
    ResourcesManager::Instance().OnAssetBundle("Table", Bundle({{"LevelSetup.bytes", builtIn->bytes()}}));
    ASSERT_TRUE(game::LevelSetupManager::Instance().GetItem(2000));
    EXPECT_EQ(game::LevelSetupManager::Instance().GetItem(2000)->Scene, "Login");
    // A table the bundle lacks is missing, built-in copy or not.
    EXPECT_TRUE(game::ChapterBaseManager::Instance().GetAllItem().empty());
    EXPECT_TRUE(world.LogContains("TableManager: 找不到表格数据[ChapterBase]"));
}

}  // namespace
