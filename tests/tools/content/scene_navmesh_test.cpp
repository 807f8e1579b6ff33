/*
 * Follows a navmesh from build to use: Build stores it beside the scene, the scene manager loads
 * it from the mounted output, and the navigation service finds a path on it. Each step needs the
 * one before, so the order matters. A second scene without ground shows that no mesh is stored for
 * it and that the earlier mesh does not stay loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ai/nav/NavigationService.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"
#include "tools/content/ContentBuild.h"

namespace {

// An arena of 20 x 20 m with a wall across the middle that leaves a gap at one end.
constexpr const char* kArena = R"({"objects": [
  {"name": "Ground", "layer": 8, "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20], "center": [0, -0.5, 0]}}]},
  {"name": "Wall", "layer": 9, "position": [-2, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [16, 2, 1]}}]}
]})";

class SceneNavMesh : public tumbleroo::test::WorldFixture {};

TEST_F(SceneNavMesh, TheBuildStoresAnArenaNavmeshThatTheSceneLoads) {
    tumbleroo::test::TempDir dir;
    dir.Write("src/scenes/Arena.scene.json", kArena);
    dir.Write("src/scenes/Lobby.scene.json", R"({"objects": [{"name": "Nothing"}]})");
    auto report = tumbleroo::content::Build(dir / "src", dir / "out");
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_TRUE(std::filesystem::exists(dir / "out/scenes/Arena.navmesh.bytes"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out/scenes/Lobby.navmesh.bytes"));  // no ground, no navmesh

    world.Get<engine::Resources>().Mount(dir / "out");
    auto& navigation = world.Get<engine::nav::NavigationService>();
    world.Get<engine::SceneManager>().LoadSceneAsync("Arena");
    Run(0.1);
    ASSERT_NE(navigation.Mesh(), nullptr);
    engine::nav::NavPath path;
    // The callback fills the local path, so the Run below has to deliver the result before the
    // checks read it.
    navigation.RequestPath({0, 0, -5}, {0, 0, 5}, {}, [&](const engine::nav::NavPath& p) { path = p; });
    Run(0.1);
    EXPECT_FALSE(path.Error) << path.ErrorText;
    // The wall spans x from -10 to 6 and the ground ends at 10, so the route at x 0 must bend
    // through the 4 m gap; two points would be a straight line.
    EXPECT_GE(path.VectorPath.size(), 3u);  // around the wall, not through it

    world.Get<engine::SceneManager>().LoadSceneAsync("Lobby");
    Run(0.1);
    EXPECT_EQ(navigation.Mesh(), nullptr);
}

}  // namespace
