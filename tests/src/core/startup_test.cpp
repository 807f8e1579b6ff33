/*
 * Runs the client's start against a local test server, from the configuration request through the
 * Action and Table bundles to the login level. A test publishes bundles, serves a configuration
 * holding their addresses, launches, and then runs frames until a level or window appears. The
 * failure cases show that a missing configuration stops the start behind an error box, while a
 * failed bundle shows the box but lets the start go on. The last test sends pause, resume and quit
 * and checks the realtime connection and the analytics events.
 */
#include <gtest/gtest.h>

#include "engine/platform/Analytics.h"
#include "engine/ui/PlayerActions.h"
#include "src/boot/MainScript.h"
#include "src/boot/UpdateWnd.h"
#include "src/core/ResourcesManager.h"
#include "src/modes/LoginLevel.h"
#include "src/ui/framework/EmptyForLoadingWnd.h"
#include "src/ui/framework/ErrorWnd.h"
#include "src/ui/framework/Window.h"
#include "tests/src/core/StartupFixture.h"

namespace {

using namespace tumbleroo::test;
using game::Window;

class Startup : public StartupFixture {
protected:
    // Returns the marker when the box or its text is missing, so a comparison fails with a
    // readable value instead of a null access.
    std::string ErrorText() {
        auto* go = engine::ui::FindByPath(world, "WindowRoot/Error/ErrorWnd/Root/Image/TextContent");
        return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text : "<none>";
    }
    // Paths in the order the server lists its requests, which lets a test check sequence and
    // absence in one comparison.
    std::vector<std::string> Paths() {
        std::vector<std::string> out;
        for (auto& r : server.Requests()) out.push_back(r.path);
        return out;
    }
};

TEST_F(Startup, ColdStartFetchesTheConfigurationAndBothBundlesThenLoadsTheLogin) {
    // Publishing comes first because the configuration carries the addresses it returns.
    std::string action = Publish("Action", "Action_1001.bytes", {1, 2, 3});
    std::string table = Publish("Table", "Probe.bytes", {4, 5});
    ServeConfig(action, table);
    Launch();
    ASSERT_TRUE(Until([&] { return CurrentLevel() == 2000; }, 15));
    // The change to the login level starts in the very frame the last bundle was registered.
    EXPECT_TRUE(world.LogContains("更新表格数据: Table"));
    // Compares the whole list, so an extra, repeated or reordered request fails as well.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/server/server.json", "/bundle/android/Action",
                                                 "/bundle/android/Table"}));
    auto first = server.Requests().front();
    EXPECT_EQ(first.headers.find("Content-Type")->second, "application/json");
    EXPECT_EQ(first.headers.find("Accepted")->second, "application/json");
    EXPECT_EQ(world.Time().targetFrameRate, 60);
    EXPECT_TRUE(world.Get<engine::Analytics>().Started());
    auto& resources = game::ResourcesManager::Instance();
    EXPECT_TRUE(resources.Load<engine::TextAsset>("Action", "Action_1001"));
    EXPECT_TRUE(resources.Load<engine::TextAsset>("Table", "Probe"));
    ASSERT_TRUE(game::NetworkManager::Instance()->ServerConfig);
    EXPECT_EQ(game::NetworkManager::Instance()->ServerConfig->Notification.Content, "欢迎");
    ASSERT_TRUE(Until([&] { return LoginReady(); }, 10));
    EXPECT_FALSE(Window<game::UpdateWnd>::Exist());  // closed with the ordinary windows
    EXPECT_EQ(world.Get<engine::SceneManager>().ActiveSceneName(), "Login");
    EXPECT_TRUE(game::MainScript::Instance());
    EXPECT_FALSE(Window<game::ErrorWnd>::Exist());
}

// This is a plain text replacement over the whole address, not one that knows about paths. Each
// "bundle" becomes "bundle/android", in a file ending or a host name too, and an address without
// the word is unchanged.
TEST_F(Startup, TheBundleWordIsRewrittenEverywhere) {
    EXPECT_EQ(game::UpdateWnd::AndroidBundleUrl("http://h/bundle/Table"), "http://h/bundle/android/Table");
    EXPECT_EQ(game::UpdateWnd::AndroidBundleUrl("http://h/bundle/Table.bundle"),
              "http://h/bundle/android/Table.bundle/android");
    EXPECT_EQ(game::UpdateWnd::AndroidBundleUrl("http://bundle.h/bundle/x"),
              "http://bundle/android.h/bundle/android/x");
    EXPECT_EQ(game::UpdateWnd::AndroidBundleUrl("http://h/x"), "http://h/x");
}

TEST_F(Startup, WithoutUpdateDataNoBundleIsFetched) {
    ServeConfig(Publish("Action", "A.bytes", {1}), Publish("Table", "T.bytes", {2}));
    Launch(false);
    ASSERT_TRUE(UntilServed([&] { return CurrentLevel() == 2000; }, 15));
    // The configuration is still fetched when bundle updates are off.
    EXPECT_EQ(Paths(), std::vector<std::string>{"/server/server.json"});
    EXPECT_FALSE(game::ResourcesManager::Instance().Find("Table"));
}

TEST_F(Startup, AFailedConfigurationShowsTheBoxWhoseConfirmQuits) {
    server.Route("/server/server.json", {.status = 404, .body = "no"});
    Launch();
    ASSERT_TRUE(Until([&] { return Window<game::ErrorWnd>::Exist(); }, 15));
    Frame();
    // The text says that the configuration download failed and asks the user to check the network.
    EXPECT_EQ(ErrorText(), "下载配置文件失败，请检查网路是否正常！");
    // The veil is down behind the box: its guard would otherwise give up the session under it.
    auto* veil = Window<game::EmptyForLoadingWnd>::Instance();
    // Either a missing veil or an inactive one will do.
    EXPECT_FALSE(veil && veil->gameObject().activeSelf());
    // Time alone neither goes on to the login level nor quits; only the click on the confirm
    // button does the latter.
    Run(3);
    EXPECT_NE(CurrentLevel(), 2000);
    EXPECT_FALSE(world.QuitRequested());
    EXPECT_TRUE(engine::ui::Click(world, "WindowRoot/Error/ErrorWnd/Root/Image/ButtonConfirm"));
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(Startup, AFailedActionBundleStillFetchesTheTablesAndLoadsTheLoginBehindTheBox) {
    std::string action = Publish("Action", "A.bytes", {1});
    // Set after Publish, so that this answer takes the place of the bundle just published under
    // the same path.
    server.Route("/bundle/android/Action", {.status = 404});
    ServeConfig(action, Publish("Table", "T.bytes", {2}));
    Launch();
    ASSERT_TRUE(Until([&] { return LoginReady(); }, 20));
    EXPECT_EQ(server.RequestCount("/bundle/android/Table"), 1);
    EXPECT_FALSE(game::ResourcesManager::Instance().Find("Action"));
    EXPECT_TRUE(game::ResourcesManager::Instance().Find("Table"));
    EXPECT_TRUE(Window<game::ErrorWnd>::Exist());
    // The text says that the table download failed, and it is shown for the Action bundle as well.
    EXPECT_EQ(ErrorText(), "下载表格失败");
    EXPECT_TRUE(engine::ui::Click(world, "WindowRoot/Error/ErrorWnd/Root/Image/ButtonConfirm"));
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(Startup, AStalledBundleEndsInItsOwnErrorBoxNotInTheVeilsGuard) {
    std::string action = Publish("Action", "A.bytes", {1});
    // Publish returns only an address, so the bundle is encoded again here to have a body for the
    // held response.
    auto written = engine::EncodeBundle({{"A.bytes", {1}}});
    server.Route("/bundle/android/Action", {.body = AsString(written.bytes), .hold = true});
    ServeConfig(action, Publish("Table", "T.bytes", {2}));
    Launch();
    ASSERT_TRUE(Until([&] { return server.RequestCount("/bundle/android/Action") == 1; }, 15));
    // No box may show after 45 seconds, but one must within the next 30, so the download's own
    // time limit has to fall between about 45 and 75 seconds.
    Run(45);
    EXPECT_FALSE(game::LoginLevel::StartHandler());  // the guard did not give the session up
    EXPECT_FALSE(Window<game::ErrorWnd>::Exist());
    ASSERT_TRUE(Until([&] { return Window<game::ErrorWnd>::Exist(); }, 30));
    Frame();
    EXPECT_EQ(ErrorText(), "下载表格失败");
    ASSERT_TRUE(Until([&] { return LoginReady(); }, 20));
    // Waits on after the login level is ready, to show that no guard left over from the stalled
    // download fires late.
    Run(35);
    EXPECT_FALSE(game::LoginLevel::StartHandler());
    server.Release();
}

TEST_F(Startup, ResumingDropsTheRealtimeConnectionAndPausingStopsAnalytics) {
    ServeConfig(Publish("Action", "A.bytes", {1}), Publish("Table", "T.bytes", {2}));
    Launch(false);
    ASSERT_TRUE(Until([&] { return game::MainScript::Instance() != nullptr; }, 5));
    Frame();
    engine::net::RealtimeClient& client = world.Get<engine::NetworkService>().Client();
    // The start may already have opened a connection. If not, one is begun here only to leave the
    // Disconnected state; it does not have to succeed, since nothing waits for it.
    if (client.State() == engine::net::ClientState::Disconnected) {
        ASSERT_TRUE(client.Connect("127.0.0.1", 1, "tumbleroo", "1"));
    }
    world.NotifyPause(true);
    // Pausing keeps the connection; it is the resume that drops it.
    EXPECT_NE(client.State(), engine::net::ClientState::Disconnected);
    world.NotifyPause(false);
    EXPECT_EQ(client.State(), engine::net::ClientState::Disconnected);
    world.NotifyQuit();
    auto events = world.Get<engine::Analytics>().Events();
    ASSERT_GE(events.size(), 3u);
    // Pause, resume and quit give these three in turn. They are counted from the end because the
    // start may have recorded events before them.
    EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
              (std::vector<std::string>{"stop", "resume", "stop"}));
}

}  // namespace
