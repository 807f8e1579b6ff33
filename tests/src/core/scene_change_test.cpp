/*
 * Follows a level change from the request to the removal of the loading screen, measuring when
 * each step happens. SetUp starts the client, waits for the login level and empties the event,
 * music and text logs, so that what a test finds there belongs to its own change. The tests call
 * LoadingHelper::LoadScene, run the world until a condition holds, and compare the times noted in
 * LevelLog. They cover a lobby change, a battle change, requests made during a change, an unknown
 * id and a scene that cannot be loaded.
 */
#include <gtest/gtest.h>

#include "engine/ui/PlayerActions.h"
#include "src/boot/MainScript.h"
#include "src/modes/GameLevel.h"
#include "src/modes/LoginLevel.h"
#include "src/modes/MainLevel.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/battle/FightTipWnd.h"
#include "src/ui/framework/LoadingWnd.h"
#include "src/ui/framework/MessageTipWnd.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"
#include "tests/src/core/StartupFixture.h"

namespace {

using namespace tumbleroo::test;
using game::Window;

// From a client that has reached the login level.
class SceneChange : public StartupFixture {
protected:
    void SetUp() override {
        Write("resources/UI/FightTipWnd.prefab.json",
              R"({"name": "FightTipWnd", "components": [{"type": "FightTipWnd"}]})");
        Write("scenes/Battle_Crystal_01.scene.json", R"({"objects": [{"name": "Arena"}]})");
        // Launch needs the configuration to be served already, and the configuration needs the
        // addresses that the two Publish calls return.
        ServeConfig(Publish("Action", "A.bytes", {1}), Publish("Table", "T.bytes", {2}));
        Launch(false);
        ASSERT_TRUE(Until([&] { return LoginReady(); }, 20));
        Run(1);
        // The login level has left its own events behind. When returns the first match, so stale
        // ones would hide those of the change under test.
        world.Get<LevelLog>().events.clear();
        Music().clear();
        world.ClearCapturedLog();
    }
    // Gives the time of the first event with this name, or -1 if there is none. Tests therefore
    // read >= 0 as "has happened" and < 0 as "has not".
    double When(const std::string& what) {
        for (auto& [event, time] : world.Get<LevelLog>().events)
            if (event == what) return time;
        return -1;
    }
    bool Paused() { return world.Get<engine::NetworkService>().Client().IncomingPaused(); }
    // The LoadingHelper component sits on the MainScript object only while a change is under way,
    // so its absence marks the end.
    bool Loader() { return game::MainScript::Instance()->GetComponent<game::LoadingHelper>() != nullptr; }
};

// The expected order is: loading screen up, ordinary windows closed after 1 second, level made,
// level ready 2 seconds later, loading screen gone 0.3 seconds after that. The tip outlives it
// all.
TEST_F(SceneChange, ALobbyChangeStepByStep) {
    // An ordinary window (of the UI layer) and a tip before the change.
    auto open = Window<game::FightTipWnd>::Open();
    game::UIHelper::SetTip("提示");
    ASSERT_TRUE(Until([&] { return open.IsDone() && Window<game::MessageTipWnd>::Exist(); }));
    const double start = Now();
    game::LoadingHelper::LoadScene(3000);
    EXPECT_EQ(CurrentLevel(), 3000);
    // A lobby change leaves the realtime queue running; compare the battle change below.
    EXPECT_FALSE(Paused());
    ASSERT_TRUE(Until([] { return Window<game::LoadingWnd>::Exist(); }));
    Run(0.8);
    EXPECT_TRUE(Window<game::FightTipWnd>::Exist());
    ASSERT_TRUE(Until([] { return !Window<game::FightTipWnd>::Exist(); }));
    EXPECT_NEAR(Now() - start, 1.05, 0.1);  // the UI layer closes after 1 s
    EXPECT_TRUE(Window<game::MessageTipWnd>::Exist());
    EXPECT_TRUE(Window<game::LoadingWnd>::Exist());
    ASSERT_TRUE(Until([&] { return When("MainLevel ready") >= 0; }));
    ASSERT_TRUE(Until([&] { return !Music().empty(); }));
    ASSERT_EQ(Music().size(), 1u);
    EXPECT_EQ(Music()[0].first, "Main");
    EXPECT_EQ(world.Get<engine::SceneManager>().ActiveSceneName(), "Main");
    EXPECT_TRUE(engine::GameObject::Find("MainLevel"));
    EXPECT_NEAR(When("MainLevel ready") - When("MainLevel made"), 2, 0.05);
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Window<game::LoadingWnd>::Exist());
    ASSERT_TRUE(Until([] { return !Window<game::LoadingWnd>::Exist(); }));
    EXPECT_NEAR(Now() - When("MainLevel ready"), 0.3, 0.05);
    // One more frame, so that the component's removal has taken effect before the check.
    Frame();
    EXPECT_FALSE(Loader());
    EXPECT_TRUE(Window<game::MessageTipWnd>::Exist());
}

// Counted from the moment the level is made, the queue resumes at 2 seconds and the level is ready
// at 3. The lobby level above is ready at 2.
TEST_F(SceneChange, ABattleChangeHoldsTheRealtimeQueueUntilTheLevelHadItsTwoSeconds) {
    game::LoadingHelper::LoadScene(5101);
    EXPECT_TRUE(Paused());
    ASSERT_TRUE(Until([] { return Window<game::LoadingWnd>::Exist(); }));
    // Gives the new window a frame to fill itself in before its children are read.
    Frame();
    auto* screen = Window<game::LoadingWnd>::Instance();
    EXPECT_TRUE(screen->transform().Find("Root/ImageCrystal")->gameObject().activeSelf());
    EXPECT_FALSE(screen->transform().Find("Root/ImageBounty")->gameObject().activeSelf());
    auto* tip = screen->transform().Find("Root/TextTip")->gameObject().GetComponent<engine::Text>();
    EXPECT_FALSE(tip->text.empty());
    ASSERT_TRUE(Until([&] { return When("OnlineTeamCrystalLevel made") >= 0; }));
    // Until has just seen the event appear, so the present time stands for the moment the level
    // was made.
    const double made = Now();
    EXPECT_TRUE(Paused());
    ASSERT_TRUE(Until([&] { return !Paused(); }));
    EXPECT_NEAR(Now() - made, 2, 0.05);
    ASSERT_TRUE(Until([&] { return When("OnlineTeamCrystalLevel ready") >= 0; }));
    EXPECT_NEAR(When("OnlineTeamCrystalLevel ready") - made, 3, 0.05);
}

TEST_F(SceneChange, RequestsDuringAChangeRunAfterItTheLatestWinning) {
    game::LoadingHelper::LoadScene(3000);
    Run(0.5);
    // Both requests arrive while the change to 3000 is still running. The second replaces the
    // first, so 5101 is never made and 2000 follows once MainLevel is ready.
    game::LoadingHelper::LoadScene(5101);
    game::LoadingHelper::LoadScene(2000);
    EXPECT_EQ(CurrentLevel(), 3000);
    ASSERT_TRUE(Until([&] { return When("LoginLevel ready") >= 0; }, 20));
    EXPECT_GT(When("LoginLevel made"), When("MainLevel ready"));
    EXPECT_LT(When("OnlineTeamCrystalLevel made"), 0);
    ASSERT_TRUE(Until([] { return !Window<game::LoadingWnd>::Exist(); }));
    Frame();
    EXPECT_FALSE(Loader());
}

TEST_F(SceneChange, AnUnknownIdLogsOnceAndChangesNothing) {
    game::LoadingHelper::LoadScene(42);
    // Long enough for a message repeated on later frames to push the count above one.
    Run(3);
    const auto& log = world.CapturedLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.find("LoadingHelper: 找不到表格数据LevelSetup ID:42") !=
                                       std::string::npos;
                            }),
              1);
    EXPECT_EQ(CurrentLevel(), 2000);
    EXPECT_FALSE(Window<game::LoadingWnd>::Exist());
}

// The queue is paused as soon as a battle level is requested, before the scene is known to load.
// The failure path has to resume it and remove both the loading screen and the helper, or the next
// change could not start cleanly.
TEST_F(SceneChange, AChangeToAMissingSceneResumesTheQueueAndDropsTheLoadingScreen) {
    game::LoadingHelper::LoadScene(6001);  // a battle row whose scene is not in the content (yet)
    EXPECT_TRUE(Paused());
    Run(3);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Window<game::LoadingWnd>::Exist());
    EXPECT_TRUE(world.LogContains("LoadingHelper: 加载关卡失败 ID:6001"));
    EXPECT_FALSE(Loader());
    // The next change still works.
    game::LoadingHelper::LoadScene(3000);
    EXPECT_TRUE(Until([&] { return When("MainLevel ready") >= 0; }));
}

}  // namespace
