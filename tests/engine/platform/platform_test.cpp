/*
 * Tests the platform services around the engine: settings, random numbers, stored credentials and
 * the analytics log. The persistence tests write through one instance, then open a second on the
 * same directory, so what is read back must have come from disk. The remaining checks cover
 * damaged input, reproducible random sequences, file permissions and the order of recorded
 * notices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(Settings, SurviveARestartOnTheSameDirectory) {
    fs::path dir = fs::temp_directory_path() / "tumbleroo-settings-test";
    // Clears what an interrupted run may have left, since the directory name is fixed and old keys
    // would be read back.
    fs::remove_all(dir);
    {
        // The block ends this world before the second opens the file. Nothing here saves
        // explicitly, so the values must be on disk by then.
        World first;
        World::Scope s(first);
        auto& settings = first.Emplace<Settings>(dir / "settings.json");
        settings.SetInt("Quality", 0);
        settings.SetFloat("Music", 0.85f);
        settings.SetString("Username", "张三");
        settings.SetInt("Gone", 1);
        settings.DeleteKey("Gone");
    }
    World second;
    World::Scope s(second);
    auto& settings = second.Emplace<Settings>(dir / "settings.json");
    EXPECT_TRUE(settings.HasKey("Quality"));
    // A stored 0 must be told apart from a missing key, which would give the default of 2.
    EXPECT_EQ(settings.GetInt("Quality", 2), 0);
    EXPECT_FLOAT_EQ(settings.GetFloat("Music"), 0.85f);
    EXPECT_EQ(settings.GetString("Username"), "张三");
    EXPECT_FALSE(settings.HasKey("Gone"));
    EXPECT_EQ(settings.GetInt("Username", 7), 7);  // another kind reads the default
    fs::remove_all(dir);
}

TEST(Settings, ACorruptFileStartsEmpty) {
    fs::path dir = fs::temp_directory_path() / "tumbleroo-settings-corrupt";
    fs::create_directories(dir);
    { std::ofstream(dir / "settings.json") << "{not json"; }
    World w;
    World::Scope s(w);
    // Opening the damaged file must neither throw nor invent keys.
    auto& settings = w.Emplace<Settings>(dir / "settings.json");
    EXPECT_FALSE(settings.HasKey("Quality"));
    fs::remove_all(dir);
}

TEST(Random, SeededRangesAreReproducibleAndInBounds) {
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        seen.insert(x);
        float f = a.Range(1.5f, 2.5f);
        // The result is unused, but b has to make the same calls in the same order as a, or the
        // next Range(0, 3) would compare different points of the two sequences.
        b.Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        // The float range may reach its upper end, unlike the integer one.
        EXPECT_LE(f, 2.5f);
        int roll = a.Roll1000();
        b.Roll1000();
        EXPECT_GE(roll, 0);
        EXPECT_LT(roll, 1000);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));  // max excluded
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    // 32 hex digits and 4 hyphens.
    EXPECT_EQ(a.NewGuid().size(), 36u);
    EXPECT_NE(a.NewGuid(), a.NewGuid());
}

}  // namespace

#include <sys/stat.h>

#include "engine/platform/Analytics.h"
#include "engine/platform/CredentialStore.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Credentials, SealedFileKeepsSecretsOutOfPlainSightAndAcrossRestarts) {
    tumbleroo::test::TempDir dir;
    {
        SealedFileCredentialStore store(dir.Path());
        EXPECT_FALSE(store.Read("Password"));
        ASSERT_TRUE(store.Write("Password", "hunter2-密码"));
        // A second write under the same name replaces the first.
        ASSERT_TRUE(store.Write("Password", "replaced"));
    }
    SealedFileCredentialStore again(dir.Path());
    EXPECT_EQ(again.Read("Password"), "replaced");
    std::ifstream in(dir / "credentials.sealed", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searches the raw file, so a value stored as plain text would be found.
    EXPECT_EQ(bytes.find("replaced"), std::string::npos);
    for (const char* file : {"credentials.sealed", "credentials.key"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / file).c_str(), &st), 0);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
    again.Erase("Password");
    EXPECT_FALSE(again.Read("Password"));
}

TEST(Credentials, ASealedFileFromAnotherKeyReadsNothing) {
    tumbleroo::test::TempDir dir;
    World w;
    World::Scope s(w);
    // Turned on before the stores are used, so the message can be looked up below.
    w.CaptureLog(true);
    SealedFileCredentialStore(dir.Path()).Write("Password", "x");
    // Without its key file the store can no longer open the sealed data; the read must come back
    // empty and log the reason.
    std::filesystem::remove(dir / "credentials.key");
    EXPECT_FALSE(SealedFileCredentialStore(dir.Path()).Read("Password"));
    EXPECT_TRUE(w.LogContains("do not open"));
}

TEST(AnalyticsClient, RecordsItsNoticesLocally) {
    tumbleroo::test::TempDir dir;
    Analytics analytics;
    // Set before Start so that the first notice reaches the file as well.
    analytics.SetLogFile(dir / "analytics.log");
    analytics.Start("abcdefgh12345678");
    analytics.Pause();
    analytics.Resume();
    analytics.SetUser("1001");
    analytics.Stop();
    // The list in memory must hold all five notices in call order; of the file only the first line
    // is compared.
    EXPECT_EQ(analytics.Events(),
              (std::vector<std::string>{"start abcdefgh12345678", "pause", "resume", "user 1001", "stop"}));
    std::ifstream in(dir / "analytics.log");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "start abcdefgh12345678");
}

}  // namespace
