// [modes] The level objects of a scene: their Instance, the shadow switch, multi-touch, the local
// clock, the first windows of the login and lobby levels (and the own card of a player without a
// name) and the one-shot start handlers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "src/core/options/OptionsHelper.h"
#include "src/modes/GameLevel.h"
#include "src/modes/LoginLevel.h"
#include "src/modes/MainLevel.h"
#include "src/net/PlayerDataManager.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/InGameMainWnd.h"
#include "src/ui/lobby/LoginWnd.h"
#include "src/ui/lobby/NotificationWnd.h"
#include "src/ui/lobby/UserInfoWnd.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using namespace tumbleroo::test;

// Takes level components through their life in a client world: Make puts one on a new object,
// running the world lets it start, and Unload destroys that object. Much of what is checked
// outlives a single level, namely the static Instance of each level class, the start handlers, the
// touch setting and the open windows. That is why several tests unload one level and make a second
// in the same world. The window root is made up front because the login and lobby levels open
// windows.
class Levels : public ClientFixture {
protected:
    Levels() {
        Mount();
        MakeWindowRoot();
    }
    template <class L>
    L& Make() {
        return engine::GameObject::Create("Level").AddComponent<L>();
    }
    // Destroys the whole object, not just the component, then steps once so that the caller sees
    // the state after the level has gone.
    void Unload(engine::Component& level) {
        world.Destroy(&level.gameObject());
        world.Step(0.02);
    }
    bool MultiTouch() { return world.Get<engine::EventSystem>().multiTouchEnabled; }
};

TEST_F(Levels, ABattleLevelPublishesItselfUntilItsSceneGoes) {
    auto& battle = Make<game::GameLevel>();
    // Checked before the first step: the instance is there as soon as the component is added,
    // under the base class and its own class alike.
    EXPECT_EQ(game::BaseLevel::Instance(), &battle);
    EXPECT_EQ(game::GameLevel::Instance(), &battle);
    EXPECT_FALSE(game::LoginLevel::Instance());
    world.Step(0.02);
    EXPECT_TRUE(MultiTouch());
    Unload(battle);
    EXPECT_FALSE(game::BaseLevel::Instance());
    EXPECT_FALSE(game::GameLevel::Instance());
    auto& lobby = Make<game::MainLevel>();
    world.Step(0.02);
    // A lobby level must not show up as the battle level's instance.
    EXPECT_FALSE(game::GameLevel::Instance());
    EXPECT_EQ(game::MainLevel::Instance(), &lobby);
    ASSERT_TRUE(Until([&] { return game::Window<game::InGameMainWnd>::Exist(); }));
    EXPECT_FALSE(MultiTouch());
}

TEST_F(Levels, TheClockRunsFromLoadingFinishedUntilTheEnd) {
    auto& level = Make<game::GameLevel>();
    // These two seconds come before loading has finished and must not count later on.
    world.RunFor(2);
    EXPECT_EQ(level.LevelTime(), 0);
    EXPECT_FALSE(level.UpdateLevelTime());
    level.OnLoadingFinished();
    world.RunFor(2.5);
    // 2.5 s read as 2 whole seconds; had the wait before loading counted, this would be 4.
    EXPECT_EQ(level.LevelTime(), 2);
    level.OnWin();
    world.RunFor(3);
    // The clock keeps its last value after the win; had it run on, 5.5 s would read 5.
    EXPECT_EQ(level.LevelTime(), 2);
    EXPECT_FALSE(level.UpdateLevelTime());
}

TEST_F(Levels, TheShadowSettingSwitchesTheScenesShadowAtOnce) {
    game::OptionsHelper::Shadow(1);
    auto& shadow = engine::GameObject::Create(game::BaseLevel::kShadowObjectName);
    Make<game::GameLevel>();
    world.Step(0.02);
    EXPECT_TRUE(shadow.activeSelf());
    // Starts from the shadow being on: 0 hides it, 2 leaves it hidden and 1 brings it back, so
    // only 1 means on. No world step lies between setting and check, so the switch has to happen
    // inside the setter.
    for (int value : {0, 2, 1}) {
        game::OptionsHelper::Shadow(value);
        EXPECT_EQ(shadow.activeSelf(), value == 1) << value;
    }
}

TEST_F(Levels, AHeroWithoutARowIsNotMade) {
    auto& level = Make<game::GameLevel>();
    level.InstantiateLocalPlayer();
    // The missing row is reported in the log and the call returns normally.
    EXPECT_TRUE(world.LogContains("BaseLevel: 找不到表格数据UnitBase[0]"));
}

TEST_F(Levels, TheLoginSceneShowsTheNoticeFirstAndTheLoginWindowLater) {
    int ran = 0;
    // Set once, before the first level is made. The second level finds no handler left, which is
    // why ran stays 1 to the end.
    game::LoginLevel::StartHandler() = [&] { ++ran; };
    auto& first = Make<game::LoginLevel>();
    ASSERT_TRUE(Until([] { return game::Window<game::NotificationWnd>::Exist(); }));
    EXPECT_FALSE(game::Window<game::LoginWnd>::Exist());
    ASSERT_TRUE(Until([&] { return ran == 1; }));
    EXPECT_TRUE(game::LoginLevel::FirstStart());
    Unload(first);
    // Closed by hand, so that the last check on the notice speaks for the second level alone.
    game::Window<game::NotificationWnd>::Close();
    Make<game::LoginLevel>();
    ASSERT_TRUE(Until([] { return game::Window<game::LoginWnd>::Exist(); }));
    // Gives a late notice or a second handler call time to appear before both are ruled out.
    world.RunFor(1);
    EXPECT_FALSE(game::Window<game::NotificationWnd>::Exist());
    EXPECT_EQ(ran, 1);
}

TEST_F(Levels, TheLobbysStartHandlerTakesTheMainMenusPlaceOnce) {
    int ran = 0;
    game::MainLevel::StartHandler() = [&] { ++ran; };
    auto& first = Make<game::MainLevel>();
    // Waits a fixed second rather than for a condition, because the main menu's absence is what
    // has to be shown.
    world.RunFor(1);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(game::Window<game::InGameMainWnd>::Exist());
    Unload(first);
    Make<game::MainLevel>();
    ASSERT_TRUE(Until([] { return game::Window<game::InGameMainWnd>::Exist(); }));
    EXPECT_EQ(ran, 1);
}

TEST_F(Levels, APlayerWithoutANameFindsItsOwnCardOverTheMainMenu) {
    for (const char* name : {"", "kiwi"}) {
        SCOPED_TRACE(name);
        auto data = std::make_shared<game::PlayerData>();
        data->Account = "acc";
        data->Attrib->Name = name;
        game::PlayerDataManager::Instance().OnPlayerData(data);
        auto& lobby = Make<game::MainLevel>();
        ASSERT_TRUE(Until([] { return game::Window<game::InGameMainWnd>::Exist(); }));
        // Time for the card to open after the main menu; without it, finding no card for a named
        // player would prove little.
        world.RunFor(1);
        auto* card = game::Window<game::UserInfoWnd>::Instance();
        // One comparison covers both cases: the card is there exactly when the name is empty.
        ASSERT_EQ(card != nullptr, std::string(name).empty());
        if (card) {
            EXPECT_EQ(card->Data()->Account, "acc");
        }
        // Level and windows go before the next name, or a card left open would be found again in
        // the next round.
        Unload(lobby);
        game::Window<game::UserInfoWnd>::Close();
        game::Window<game::InGameMainWnd>::Close();
        world.Step(0.02);
    }
}

}  // namespace
