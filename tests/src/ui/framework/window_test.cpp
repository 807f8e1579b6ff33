/*
 * Drives the window framework through opening, replacing, hiding and closing, using small windows
 * defined here. The fixture writes their templates as JSON, mounts them, makes the window root and
 * installs an account, so a test starts with 100 gold and 7 gems. Opening is asynchronous: a task
 * is polled with Until before the tests look at its result. Checks then read either Window<T>'s
 * current instance or the objects under WindowRoot/UI, and call Frame() where a destruction has to
 * take effect first.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/ui/PlayerActions.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/PlayerData.h"
#include "src/ui/framework/ErrorWnd.h"
#include "src/ui/framework/Window.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using game::Window;

// A lobby-style window with the resources bar.
class ProbeWnd : public game::BaseWindow {
public:
    // The resources bar shows this as its title, read back at Root/TextName.
    std::string Name() const override { return "探针"; }
    bool ResourcesWnd() const override { return true; }
    // The bar's close button ends up here, so the click test covers the path from the bar to the
    // window class.
    void OnClickButtonClose() override { Window<ProbeWnd>::Close(); }
};
// A window whose template lacks its component.
class BareWnd : public game::BaseWindow {};
// SetUp writes no template for this one, so opening it has to fail.
class MissingWnd : public game::BaseWindow {};

// The registered name has to match the component type written in the template, or the prefab's
// "ProbeWnd" entry could not be resolved to this class.
const auto kProbe = engine::Reflect<ProbeWnd>("ProbeWnd").Base<game::BaseWindow>();
const auto kBare = engine::Reflect<BareWnd>("BareWnd").Base<game::BaseWindow>();
const auto kMissing = engine::Reflect<MissingWnd>("MissingWnd").Base<game::BaseWindow>();

class Windows : public tumbleroo::test::ClientFixture {
protected:
    void SetUp() override {
        Write("resources/UI/ProbeWnd.prefab.json",
              R"({"name": "ProbeWnd", "components": [{"type": "RectTransform"}, {"type": "ProbeWnd"}],
                  "children": [{"name": "Root", "components": [{"type": "RectTransform"}]}]})");
        // Only a RectTransform is listed, so Open itself has to supply the BareWnd component.
        Write("resources/UI/BareWnd.prefab.json",
              R"({"name": "BareWnd", "components": [{"type": "RectTransform"}]})");
        Mount();
        MakeWindowRoot();
        auto account = std::make_shared<game::PlayerData>();
        account->Attrib->Gold = 100;
        account->Attrib->Gem = 7;
        game::PlayerDataManager::Instance().OnPlayerData(account);
    }
    // Opens a window and pumps frames until the task is done. An empty handler picks the overload
    // without one. The check is EXPECT because gtest's ASSERT macros need a function returning
    // void.
    template <class T>
    T* OpenNow(std::function<void()> handler = nullptr) {
        auto task = handler ? Window<T>::Open(std::move(handler)) : Window<T>::Open();
        EXPECT_TRUE(Until([&] { return task.IsDone(); }));
        return task.Result();
    }
    std::string Bar(const char* path) {
        auto* text =
            engine::ui::FindByPath(world, std::string("WindowRoot/UI/ProbeWnd/ResourcesWnd/") + path);
        auto* t = text ? text->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    // Writes straight into the account record, without the push that the money test uses.
    void SetGold(std::int32_t gold) { game::PlayerDataManager::Instance().Data()->Attrib->Gold = gold; }
};

TEST_F(Windows, ReopeningAClassClosesTheOldWindowWithoutItsHandler) {
    int closed = 0;
    ProbeWnd* first = OpenNow<ProbeWnd>([&] { ++closed; });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().parent(), game::WindowRoot::UI());
    // The Ref turns false once the window is destroyed, which makes it a valid probe where the raw
    // pointer no longer is.
    engine::Ref<ProbeWnd> old(first);
    ProbeWnd* second = OpenNow<ProbeWnd>();
    EXPECT_FALSE(old);
    EXPECT_EQ(Window<ProbeWnd>::Instance(), second);
    Window<ProbeWnd>::Close();
    // By now there is no window left, and closing again must be harmless.
    Window<ProbeWnd>::Close();
    EXPECT_EQ(closed, 0);  // dropped by the Open without a handler
}

TEST_F(Windows, CloseRunsTheHandlerOnceAndTheBarDispatchesToTheWindow) {
    int closed = 0;
    ASSERT_TRUE(OpenNow<ProbeWnd>([&] { ++closed; }));
    EXPECT_EQ(Bar("Root/TextName"), "探针");
    EXPECT_EQ(Bar("Root/GridResources/ButtonGold/TextGold"), "100");
    EXPECT_EQ(Bar("Root/GridResources/ButtonGem/TextGem"), "7");
    EXPECT_TRUE(engine::ui::Click(world, "WindowRoot/UI/ProbeWnd/ResourcesWnd/Root/ButtonClose"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Window<ProbeWnd>::Exist());
    // A second Close must not run the handler again, so the count stays at 1.
    Window<ProbeWnd>::Close();
    EXPECT_EQ(closed, 1);
}

TEST_F(Windows, SubWindowHidesItsOpenerAndBringsItBackRefreshed) {
    ProbeWnd* lobby = OpenNow<ProbeWnd>();
    ASSERT_TRUE(lobby);
    auto* title = engine::ui::FindByPath(world, "WindowRoot/UI/ProbeWnd/ResourcesWnd/Root/TextName")
                      ->GetComponent<engine::Text>();
    // A marker text: only a real refresh puts the window's name back over it.
    title->text = "kept";
    engine::Ref<ProbeWnd> ref(lobby);
    // The handler holds a Ref rather than the raw pointer, so it does nothing if the lobby window
    // is gone when the sub window closes.
    auto sub = Window<BareWnd>::Open([ref] {
        if (auto* w = ref.Get()) w->OnWindowReset();
    });
    Window<ProbeWnd>::Hide();
    ASSERT_TRUE(Until([&] { return sub.IsDone(); }));
    EXPECT_FALSE(lobby->gameObject().activeSelf());
    EXPECT_TRUE(Window<ProbeWnd>::Exist());
    // Changed while the lobby window is inactive; the 250 is expected on the bar after the sub
    // window's handler has reset it.
    SetGold(250);
    Window<BareWnd>::Close();
    EXPECT_TRUE(lobby->gameObject().activeSelf());
    EXPECT_EQ(Bar("Root/GridResources/ButtonGold/TextGold"), "250");
    EXPECT_EQ(title->text, "探针");
}

TEST_F(Windows, CloseAllWindowEmptiesTheUILayerAtTheEndOfTheFrame) {
    int closed = 0;
    ASSERT_TRUE(OpenNow<ProbeWnd>([&] { ++closed; }));
    ASSERT_TRUE(OpenNow<BareWnd>());  // added its missing component
    // Hidden on purpose: an inactive window must be swept along with the visible one.
    Window<BareWnd>::Hide();
    ASSERT_TRUE(OpenNow<game::ErrorWnd>());
    Window<ProbeWnd>::CloseAllWindow();
    // Both still exist because the destruction waits for the end of the frame; the checks after
    // Frame() see them gone, while ErrorWnd stays.
    EXPECT_TRUE(Window<ProbeWnd>::Exist());
    EXPECT_TRUE(Window<BareWnd>::Exist());
    Window<ProbeWnd>::Close();  // a closed window is not closed twice, and its handler is stale
    EXPECT_EQ(closed, 0);
    Frame();
    EXPECT_FALSE(Window<ProbeWnd>::Exist());
    EXPECT_FALSE(Window<BareWnd>::Exist());
    EXPECT_TRUE(Window<game::ErrorWnd>::Exist());
    EXPECT_EQ(closed, 0);
}

TEST_F(Windows, AMissingTemplateYieldsNoneAfterClosingTheOpenOne) {
    EXPECT_EQ(OpenNow<MissingWnd>(), nullptr);
    EXPECT_TRUE(world.LogContains("WindowTools: 找不到预设体[UI/MissingWnd]"));
    EXPECT_FALSE(Window<MissingWnd>::Exist());
}

TEST_F(Windows, WithoutTheUIRootNothingOpens) {
    world.Destroy(game::WindowRoot::Instance());
    // Lets the root's destruction finish; the log is then cleared so that only what Open writes is
    // examined.
    Frame();
    world.ClearCapturedLog();
    EXPECT_EQ(OpenNow<ProbeWnd>(), nullptr);
    // A missing root is silent, unlike a missing template, which logs a WindowTools line.
    EXPECT_FALSE(world.LogContains("WindowTools"));
}

TEST_F(Windows, TwoOpeningsInOneFrameMakeOneWindowForBothCallers) {
    auto a = Window<ProbeWnd>::Open();
    // Called before any frame has run, so the first opening is still pending and both tasks must
    // end with the same window.
    auto b = Window<ProbeWnd>::Open();
    ASSERT_TRUE(Until([&] { return a.IsDone() && b.IsDone(); }));
    EXPECT_EQ(game::WindowRoot::UI()->childCount(), 1);  // one template made
    engine::Ref<ProbeWnd> first(a.Result());
    // One more frame would reveal a first window that had been marked for destruction by the
    // second opening.
    Frame();
    ASSERT_TRUE(first.Get());  // the first caller's window lives on
    EXPECT_EQ(first.Get(), b.Result());
    EXPECT_EQ(Window<ProbeWnd>::Instance(), first.Get());
    // Once open, a new opening makes a new window as before.
    auto c = Window<ProbeWnd>::Open();
    ASSERT_TRUE(Until([&] { return c.IsDone(); }));
    // The replaced window goes at the latest in this frame, leaving one child again.
    Frame();
    EXPECT_EQ(game::WindowRoot::UI()->childCount(), 1);
    EXPECT_EQ(Window<ProbeWnd>::Instance(), c.Result());
}

// The server's money push reaches the bars of the open windows through the session.
TEST_F(Windows, AMoneyPushRedrawsTheResourcesBarOfEveryOpenWindow) {
    auto& session = engine::GameObject::Create("NetworkManager").AddComponent<game::NetworkManager>();
    ASSERT_TRUE(OpenNow<ProbeWnd>());
    EXPECT_EQ(Bar("Root/GridResources/ButtonGold/TextGold"), "100");
    // A copy, so the edits below leave the account untouched and the new amounts can reach the bar
    // only through the push.
    game::UserAttrib attrib = *game::PlayerDataManager::Instance().Data()->Attrib;
    attrib.Gold = 999;
    attrib.Gem = 12;
    std::string bytes = engine::proto::Encode(attrib);
    engine::net::ParamTable push;
    push[static_cast<std::uint8_t>(game::EOpCodeKey::Data)] =
        engine::net::Value(engine::net::Bytes(bytes.begin(), bytes.end()));
    // Called directly, with no server and no frame in between: the bar has to be redrawn before
    // the call returns.
    session.PushUserAttribCmd(push);
    EXPECT_EQ(Bar("Root/GridResources/ButtonGold/TextGold"), "999");
    EXPECT_EQ(Bar("Root/GridResources/ButtonGem/TextGem"), "12");
}

}  // namespace
