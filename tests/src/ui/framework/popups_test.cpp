/*
 * Drives the shared popups through their public helpers and looks at the result in the window
 * tree: tips, error boxes, message boxes and the loading veil. Requests go in through UIHelper,
 * Window or GlobalScript, frames run until the window has opened, and then texts, active flags and
 * clicks are checked by path. Because opening takes time, several tests send a second request
 * while the first is still pending or fading. The veil tests run on world time and detect a lost
 * session by a watcher component that notes when the login level's start handler gets set.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PlayerActions.h"
#include "src/core/audio/AudioManager.h"
#include "src/modes/LoginLevel.h"
#include "src/net/NetworkManager.h"
#include "src/scene/GlobalScript.h"
#include "src/ui/framework/EmptyForLoadingWnd.h"
#include "src/ui/framework/ErrorWnd.h"
#include "src/ui/framework/MessageTipWnd.h"
#include "src/ui/framework/MessageWnd.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using game::UIHelper;
using game::Window;

// The session gives up outside any level by sending the player to the login level with its error
// box waiting there: the veil's guard is seen by that.
class SessionWatch : public engine::Behaviour {
public:
    void LateUpdate() override {
        // Taking the handler out while testing it makes one disconnect count once; left in place,
        // it would be recorded again every frame.
        if (std::exchange(game::LoginLevel::StartHandler(), nullptr))
            disconnects->push_back(GetWorld().Time().time);
    }
    // Points at the fixture's list and is set right after the component is added, before any frame
    // can run LateUpdate.
    std::vector<double>* disconnects = nullptr;
};

class Popups : public tumbleroo::test::ClientFixture {
protected:
    void SetUp() override {
        Mount();
        MakeWindowRoot();
        engine::GameObject::Create("NetworkManager").AddComponent<game::NetworkManager>();
        engine::GameObject::Create("SessionWatch").AddComponent<SessionWatch>().disconnects = &disconnects;
        auto audio = world.Get<engine::Resources>().Load<engine::ObjectTemplate>("Core/AudioManager");
        ASSERT_TRUE(audio);
        engine::Instantiate(*audio);
    }
    // Gives 0 while the audio manager or its source is not there yet, so it can be polled from the
    // start.
    std::size_t TipSounds() {
        auto* audio = game::AudioManager::Instance();
        return audio && audio->Source(1) ? audio->Source(1)->PlayingOneShots().size() : 0;
    }
    std::string TextAt(const std::string& path) {
        auto* go = engine::ui::FindByPath(world, path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    bool Active(const std::string& path) {
        auto* go = engine::ui::FindByPath(world, path);
        return go && go->activeInHierarchy();
    }
    // Gives -1 while there is no veil window. Inactive children are searched too, so a hidden veil
    // still reports its alpha.
    float VeilAlpha() {
        auto* veil = Window<game::EmptyForLoadingWnd>::Instance();
        auto* group = veil ? veil->GetComponentInChildren<engine::CanvasGroup>(true) : nullptr;
        return group ? group->alpha() : -1;
    }

    std::vector<double> disconnects;
};

TEST_F(Popups, TheTipWindowIsReusedAndReplaysItsAnimation) {
    UIHelper::SetTip("第一条");
    ASSERT_TRUE(Until([] { return Window<game::MessageTipWnd>::Exist(); }));
    Frame();
    const std::string item = "WindowRoot/Message/MessageTipWnd/Root/ItemControl";
    EXPECT_TRUE(Active(item));
    EXPECT_EQ(TextAt(item + "/TextName"), "第一条");
    // Longer than the whole tip animation, so the second tip has to bring back an item that was
    // already hidden.
    Run(3);
    EXPECT_FALSE(Active(item));  // faded and hidden by its own animation
    auto* tip = Window<game::MessageTipWnd>::Instance();
    UIHelper::SetTip("第二条");
    Frame();
    EXPECT_EQ(Window<game::MessageTipWnd>::Instance(), tip);
    EXPECT_TRUE(Active(item));
    EXPECT_EQ(TextAt(item + "/TextName"), "第二条");
    // The same window serves both tips, so a second one must not stack up beside it.
    EXPECT_EQ(game::WindowRoot::Message()->childCount(), 1);
    EXPECT_TRUE(Until([&] { return TipSounds() > 0; }));
}

TEST_F(Popups, ATipDuringTheFadeReplaysTheAnimationFromItsStart) {
    UIHelper::SetTip("第一条");
    ASSERT_TRUE(Until([] { return Window<game::MessageTipWnd>::Exist(); }));
    Frame();
    const std::string item = "WindowRoot/Message/MessageTipWnd/Root/ItemControl";
    Run(1.8);  // the first tip is fading out
    ASSERT_TRUE(Active(item));
    UIHelper::SetTip("第二条");
    Frame();
    // 2.8 s after the first tip but only 1 s into the second. If the new tip had merely changed
    // the text, the first animation would have hidden the item by now.
    Run(1.0);  // past the end of the first tip's fade
    EXPECT_TRUE(Active(item));
    EXPECT_EQ(TextAt(item + "/TextName"), "第二条");
}

TEST_F(Popups, ANewErrorBoxReplacesTheOldOneAndOnlyItsActionRuns) {
    std::vector<std::string> ran;
    UIHelper::SetError("旧的错误", [&] { ran.push_back("old"); });
    ASSERT_TRUE(Until([] { return Window<game::ErrorWnd>::Exist(); }));
    // The placeholder {0} is filled from the list, and the new box takes over both the text and
    // the action of the old one.
    UIHelper::SetErrorFormat("连接失败: {0}", [&] { ran.push_back("new"); }, {"超时"});
    Run(0.2);
    EXPECT_EQ(game::WindowRoot::Error()->childCount(), 1);
    EXPECT_EQ(TextAt("WindowRoot/Error/ErrorWnd/Root/Image/Image/TextTitle"), "错误");
    EXPECT_EQ(TextAt("WindowRoot/Error/ErrorWnd/Root/Image/TextContent"), "连接失败: 超时");
    EXPECT_TRUE(engine::ui::Click(world, "WindowRoot/Error/ErrorWnd/Root/Image/ButtonConfirm"));
    // Closing the old box by replacing it is not a confirmation, so its action must not run.
    EXPECT_EQ(ran, std::vector<std::string>{"new"});
    Frame();
    EXPECT_FALSE(Window<game::ErrorWnd>::Exist());
}

TEST_F(Popups, TwoErrorsInOneFrameLeaveTheNewestBoxOnly) {
    std::vector<std::string> ran;
    UIHelper::SetError("一", [&] { ran.push_back("1"); });
    // Both requests are made before a frame has run, so the first box is still opening when it is
    // replaced. Its late arrival must not leave a second box behind.
    UIHelper::SetError("二", [&] { ran.push_back("2"); });
    Run(0.2);
    ASSERT_EQ(game::WindowRoot::Error()->childCount(), 1);
    EXPECT_EQ(TextAt("WindowRoot/Error/ErrorWnd/Root/Image/TextContent"), "二");
    EXPECT_TRUE(engine::ui::Click(world, "WindowRoot/Error/ErrorWnd/Root/Image/ButtonConfirm"));
    EXPECT_EQ(ran, std::vector<std::string>{"2"});
}

TEST_F(Popups, AnErrorWithoutActionOnlyCloses) {
    // The action is optional; confirming without one must still close the box.
    UIHelper::SetError("出错了");
    ASSERT_TRUE(Until([] { return Window<game::ErrorWnd>::Exist(); }));
    Frame();
    EXPECT_TRUE(engine::ui::Click(world, "WindowRoot/Error/ErrorWnd/Root/Image/ButtonConfirm"));
    Frame();
    EXPECT_FALSE(Window<game::ErrorWnd>::Exist());
}

TEST_F(Popups, MessageBoxStylesChooseTheButtons) {
    struct Case {
        game::EMessageStyle style;
        bool confirm, cancel;
    };
    const std::string grid = "WindowRoot/Message/MessageWnd/Root/Image/Grid/";
    for (const Case& c : std::vector<Case>{{game::EMessageStyle::OK, true, false},
                                           {game::EMessageStyle::CANCLE, false, true},
                                           {game::EMessageStyle::OK_CANCEL, true, true}}) {
        // Every round ends with a click that closes the box, so each style starts from a newly
        // opened window.
        auto open = Window<game::MessageWnd>::Open();
        ASSERT_TRUE(Until([&] { return open.IsDone(); }));
        game::MessageWnd* box = open.Result();
        ASSERT_TRUE(box);
        box->SetMessageFormat("确认购买", "确定要购买 {0} 吗", c.style, {"宝箱"});
        EXPECT_EQ(Active(grid + "ButtonConfirm"), c.confirm);
        EXPECT_EQ(Active(grid + "ButtonCancel"), c.cancel);
        EXPECT_EQ(TextAt("WindowRoot/Message/MessageWnd/Root/Image/TextContent"), "确定要购买 宝箱 吗");
        int confirmed = 0;
        box->ActionConfirm = [&] { ++confirmed; };
        // With both buttons present the confirm button is clicked; the cancel button is exercised
        // by the style that has nothing else.
        EXPECT_TRUE(engine::ui::Click(world, grid + (c.confirm ? "ButtonConfirm" : "ButtonCancel")));
        // Cancelling closes the box as well but must not run the confirm action.
        EXPECT_EQ(confirmed, c.confirm ? 1 : 0);
        Frame();
        EXPECT_FALSE(Window<game::MessageWnd>::Exist());
    }
}

// Roles run from 1 to 4, so 0 and 5 probe both sides of the range. Values without a name,
// including the team enum's None and Max, give an empty string.
TEST_F(Popups, RoleAndTeamTexts) {
    EXPECT_EQ(UIHelper::GetPosition(1), "坦克型");
    EXPECT_EQ(UIHelper::GetPosition(4), "辅助型");
    EXPECT_EQ(UIHelper::GetPosition(0), "");
    EXPECT_EQ(UIHelper::GetPosition(5), "");
    EXPECT_EQ(UIHelper::GetTeam(game::ETeam::Red), "萌鸡队");
    EXPECT_EQ(UIHelper::GetTeam(game::ETeam::Blue), "咸鱼队");
    EXPECT_EQ(UIHelper::GetTeam(game::ETeam::None), "");
    EXPECT_EQ(UIHelper::GetTeam(game::ETeam::Max), "");
}

TEST_F(Popups, AShortWaitNeverShowsTheVeil) {
    game::GlobalScript::ShowLoadingStart();
    float highest = 0;
    for (int i = 0; i < 100; ++i) {  // 1.67 s
        Frame();
        // The highest value of all frames is kept, so even a single frame of visible veil would be
        // caught. The -1 for a missing window cannot raise it.
        highest = std::max(highest, VeilAlpha());
    }
    game::GlobalScript::ShowLoadingEnd();
    // Outlasts the 30 s guard: if ending the wait left the guard running, the session would be
    // dropped here.
    Run(40);
    EXPECT_EQ(highest, 0);
    EXPECT_TRUE(disconnects.empty());
    EXPECT_TRUE(Window<game::EmptyForLoadingWnd>::Exist());
    // The window is only deactivated and stays loaded for the next wait.
    EXPECT_FALSE(Window<game::EmptyForLoadingWnd>::Instance()->gameObject().activeSelf());
}

TEST_F(Popups, AVeilShownFor30SecondsGivesUpTheSessionOnce) {
    game::GlobalScript::ShowLoadingStart();
    Run(1);
    const double shown = Now() - 1;
    // Comes 1 s after the first call. Had it restarted the guard, the disconnect would come about
    // 31 s after the veil was first requested, outside the tolerance of 0.1 s below.
    game::GlobalScript::ShowLoadingStart();  // showing it again restarts nothing
    Run(2);
    EXPECT_GT(VeilAlpha(), 0);
    Run(30);
    EXPECT_FLOAT_EQ(VeilAlpha(), 1);
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_NEAR(disconnects[0] - shown, 30, 0.1);
    // The veil is never ended here, yet another full guard period must not give up the session a
    // second time.
    Run(40);
    EXPECT_EQ(disconnects.size(), 1u);
}

TEST_F(Popups, AHeldGuardWaitsForItsRelease) {
    // The guard is held for as long as this object lives; destroying it is the release.
    auto hold = std::make_unique<game::VeilGuardHold>();
    game::GlobalScript::ShowLoadingStart();
    // Well past the 30 s at which the guard would otherwise act.
    Run(45);
    EXPECT_TRUE(disconnects.empty());
    hold.reset();
    // The wait went on counting while held, so the guard acts in the first frame after the release
    // and does not begin another 30 s.
    Frame();
    EXPECT_EQ(disconnects.size(), 1u);
}

}  // namespace
