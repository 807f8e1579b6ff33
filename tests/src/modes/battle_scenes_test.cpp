// The battle scenes as the client loads them: each level row of the team and free-for-all modes names
// its scene, which brings a navmesh that every spawn point stands on and joins the two team camps,
// the shadow object, and what its mode looks up by name or tag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ai/nav/NavigationService.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "src/data/LevelTables.h"
#include "src/records/rows/LevelEnums.h"
#include "src/ui/lobby/ModelViewControl.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace game;

// Loads scenes from the built content into a test world and checks the objects and navmesh they
// bring against the level table. The constructor mounts the content and brings up the navigation
// service before a scene loads, because OnNavMesh and the path search both query the mesh that
// service holds. The mode test loads its scenes one after another into the same world, taking the
// required spawn counts from the table row that names each scene. The remaining tests need only
// the table or the lobby scene.
class ModesBattleScenes : public tumbleroo::test::WorldFixture {
protected:
    ModesBattleScenes() {
        world.Get<engine::Resources>().Mount(TUMBLEROO_BUILT_CONTENT_DIR);
        world.Get<engine::nav::NavigationService>();  // there to take each scene's navmesh
    }

    // Measures on x and z only, so a point hovering above the mesh still passes: 0.05 off sideways
    // is accepted, 0.2 is not. With no mesh, or no nearest point on it, the answer is false.
    bool OnNavMesh(const engine::Vector3& at) {
        const auto* mesh = world.Get<engine::nav::NavigationService>().Mesh();
        auto nearest = mesh ? mesh->NearestPoint(at) : std::nullopt;
        return nearest && std::hypot(nearest->x - at.x, nearest->z - at.z) < 0.1f;
    }
};

// The empty name needs its own check, because find_first_not_of returns npos for it as well. Only
// digits pass: "12" does, "-1" and "1a" do not.
bool IsInteger(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

TEST_F(ModesBattleScenes, EachModesSceneLoadsWithWhatItsModeNeeds) {
    struct Case {
        ELevelType Type;
        const char* Scene;
    };
    const std::vector<Case> cases = {{ELevelType::OnlineTurbulence, "Battle_Turbulence_01"},
                                     {ELevelType::OnlineBounty, "Battle_Bounty_01"},
                                     {ELevelType::OnlineCrystal, "Battle_Crystal_01"},
                                     {ELevelType::OnlineCarry, "Battle_Carry_01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Scene);
        const LevelSetup* row = nullptr;
        // The search runs to the end, so if several rows name the scene the last one counts.
        for (const auto& level : LevelSetupManager::Instance().GetAllItem())
            if (level.Scene == c.Scene) row = &level;
        // A fatal check, since row is dereferenced from here on; it ends the whole test, and the
        // cases after it do not run.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Type, static_cast<int>(c.Type));
        EXPECT_GE(row->LimitTime, 1) << "the end test runs only with a time limit";
        EXPECT_GE(row->MaxPlayer, 2);

        // Cleared for each case, so that a line logged by the previous scene is not blamed on this
        // one.
        world.ClearCapturedLog();
        world.Get<engine::SceneManager>().LoadSceneAsync(c.Scene);
        // The load is asynchronous; the lookups below need the world to run first.
        Run(0.1);
        // Whatever the load logs fails the case, and the line itself becomes the failure text.
        for (const auto& line : world.CapturedLog()) ADD_FAILURE() << line;
        ASSERT_NE(world.Get<engine::nav::NavigationService>().Mesh(), nullptr);
        EXPECT_NE(engine::GameObject::Find("Shadow"), nullptr);
        EXPECT_NE(engine::GameObject::FindWithTag("MainCamera"), nullptr);

        const bool team = c.Type != ELevelType::OnlineTurbulence;
        for (const char* tag : {"Respawn", "RespawnRed", "RespawnBlue"}) {
            SCOPED_TRACE(tag);
            auto points = engine::GameObject::FindGameObjectsWithTag(tag);
            // Each team needs half the room, rounded up: a MaxPlayer of 5 gives (5 + 1) / 2 = 3
            // points a side, and 2 gives 1. The plain Respawn tag needs a point for every player.
            // All three tags are required in the free-for-all scene too.
            const int needed = std::string(tag) == "Respawn" ? row->MaxPlayer : (row->MaxPlayer + 1) / 2;
            EXPECT_GE(static_cast<int>(points.size()), needed);
            for (auto* point : points) {
                EXPECT_TRUE(IsInteger(point->name())) << point->name();
                EXPECT_TRUE(OnNavMesh(point->transform().position())) << point->name();
            }
        }
        auto red = engine::GameObject::FindWithTag("RespawnRed");
        auto blue = engine::GameObject::FindWithTag("RespawnBlue");
        // Guards the two dereferences in the path search.
        ASSERT_TRUE(red && blue);
        auto path = world.Get<engine::nav::NavigationService>().Mesh()->FindPath(
            red->transform().position(), blue->transform().position());
        EXPECT_FALSE(path.Error) << path.ErrorText << ": the warm-up barrier must stay off the navmesh";
        // Comparing two booleans checks both directions: the team scenes must have the object and
        // the free-for-all scene must not.
        EXPECT_EQ(engine::GameObject::FindWithTag("Obstruct") != nullptr, team);

        auto* hill = engine::GameObject::Find("KingOfTheHill");
        EXPECT_EQ(hill != nullptr, c.Type == ELevelType::OnlineCarry);
        if (hill) {
            auto* view = hill->GetComponent<engine::NetworkView>();
            ASSERT_NE(view, nullptr);
            // The same view id that the king of the hill test gives the capture point it builds by
            // hand.
            EXPECT_EQ(view->sceneViewId, 600);
            EXPECT_TRUE(OnNavMesh(hill->transform().position()));
        }
    }
}

TEST_F(ModesBattleScenes, ATeamRoomFillsWithTwoPlayers) {
    bool found = false;
    // The range test counts every type value from OnlineBounty to OnlineCarry, so it relies on the
    // team modes staying next to each other in the enum.
    for (const auto& level : LevelSetupManager::Instance().GetAllItem())
        found = found || (level.Type >= static_cast<int>(ELevelType::OnlineBounty) &&
                          level.Type <= static_cast<int>(ELevelType::OnlineCarry) && level.MaxPlayer == 2);
    EXPECT_TRUE(found);
}

// The lobby scene's level shows models on its stages: the main one, and the two beside it that the
// private room fills with its other members.
TEST_F(ModesBattleScenes, TheLobbySceneCarriesItsThreeStages) {
    world.Get<engine::SceneManager>().LoadSceneAsync("Main");
    Run(0.1);
    // The check is not fatal, so each missing stage is reported by name.
    for (const char* stage : {"ModelViewMainControl", "ModelViewSubControl", "ModelViewSecondControl"})
        EXPECT_NE(ModelViewControl::Find(stage), nullptr) << stage;
}

}  // namespace
