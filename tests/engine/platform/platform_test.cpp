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
    fs::remove_all(dir);
    {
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
    {
        std::ofstream(dir / "settings.json") << "{not json";
    }
    World w;
    World::Scope s(w);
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
        b.Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        int roll = a.Roll1000();
        b.Roll1000();
        EXPECT_GE(roll, 0);
        EXPECT_LT(roll, 1000);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));  // max excluded
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.NewGuid().size(), 36u);
    EXPECT_NE(a.NewGuid(), a.NewGuid());
}

}  // namespace
