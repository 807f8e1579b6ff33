/*
 * Simulates clicks on overlapping windows and checks which object receives them and which handlers
 * then run. A click is given as a hierarchy path or a screen point and goes to the topmost object
 * there. A button or toggle then calls the methods that its bindings name as strings. ProbeWindow
 * writes down the calls it gets, so the tests read its list to learn what ran and in which order.
 * The fixture starts with WndB lying over the close button, and tests that need the button first
 * uncover it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PlayerActions.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// A window component whose handlers templates bind by name.
struct ProbeWindow : Behaviour {
    // Handlers append their entry together with the argument they got, so one comparison covers
    // the order, the number and the values of the calls.
    std::vector<std::string> calls;
    void OnClickButtonClose() { calls.push_back("close"); }
    void OnClickButtonEmo(std::string label) { calls.push_back("emo:" + label); }
    void OnClickLevel(int id) { calls.push_back("level:" + std::to_string(id)); }
    // The sender may be null, which is recorded as "none" and not dereferenced.
    void OnClickButtonPlayer(Ref<GameObject> sender) {
        calls.push_back("player:" + (sender ? sender->name() : "none"));
    }
    void OnToggle(bool on) { calls.push_back(on ? "on" : "off"); }
    // Leaves no entry in calls; the log is where this call shows.
    void Throws() { throw std::runtime_error("handler failed"); }
};

// Bindings find methods through the names registered here, so a handler added to ProbeWindow needs
// a line here before a binding can name it. The constant is initialised before the tests start.
const auto kReg = Reflect<ProbeWindow>("ProbeWindow")
                      .Base<Behaviour>()
                      .Method("OnClickButtonClose", &ProbeWindow::OnClickButtonClose)
                      .Method("OnClickButtonEmo", &ProbeWindow::OnClickButtonEmo)
                      .Method("OnClickLevel", &ProbeWindow::OnClickLevel)
                      .Method("OnClickButtonPlayer", &ProbeWindow::OnClickButtonPlayer)
                      .Method("OnToggle", &ProbeWindow::OnToggle)
                      .Method("Throws", &ProbeWindow::Throws);

class Routing : public tumbleroo::test::UiFixture {
protected:
    // Two windows on one canvas, B drawn over A where they overlap; A's close button sits in the overlap.
    void SetUp() override {
        // On the 1280 x 720 screen WndA covers x 340..940 and y 160..560, and its close button x
        // 800..880 and y 420..500. WndB covers x 740..1140 and y 310..610, so it hides the whole
        // button. It is created after WndA and is therefore drawn later.
        root = &Canvas("UIRoot");
        wndA = &Panel("WndA", *root, {0, 0}, {600, 400});
        window = &wndA->AddComponent<ProbeWindow>();
        close = &Panel("ButtonClose", *wndA, {200, 100}, {80, 80}).AddComponent<Button>();
        close->onClick.bindings().push_back({window, "OnClickButtonClose", {}});
        wndB = &Panel("WndB", *root, {300, 100}, {400, 300});
    }
    // Counts just the "close" entries, so calls of other handlers do not disturb the result.
    int Closes() const {
        return static_cast<int>(std::count(window->calls.begin(), window->calls.end(), "close"));
    }

    GameObject* root = nullptr;
    GameObject* wndA = nullptr;
    GameObject* wndB = nullptr;
    ProbeWindow* window = nullptr;
    Button* close = nullptr;
};

TEST_F(Routing, TopmostTargetTakesTheClickAndHiddenGroupsLetItThrough) {
    // Click returns false when something else lies on top of the object named by the path.
    EXPECT_FALSE(ui::Click(world, "UIRoot/WndA/ButtonClose"));
    EXPECT_EQ(Closes(), 0);

    // B faded out without blocking raycasts no longer covers A.
    auto& group = wndB->AddComponent<CanvasGroup>();
    group.alpha(0);
    group.blocksRaycasts = false;
    EXPECT_TRUE(ui::Click(world, "UIRoot/WndA/ButtonClose"));
    EXPECT_EQ(Closes(), 1);

    // Bringing A to the front works as well.
    group.blocksRaycasts = true;
    // WndB blocks raycasts again, so now the sibling order alone uncovers the button.
    wndA->transform().SetAsLastSibling();
    EXPECT_TRUE(ui::Click(world, "UIRoot/WndA/ButtonClose"));
    EXPECT_EQ(Closes(), 2);

    // A canvas layer with a higher sorting order covers everything below, whatever the hierarchy.
    GameObject& message = Canvas("Message", 10);
    Panel("Veil", message, {}, {1280, 720});
    // The veil fills the whole screen, so no part of the button is left free.
    EXPECT_FALSE(ui::Click(world, "UIRoot/WndA/ButtonClose"));
    message.SetActive(false);
    EXPECT_TRUE(ui::Click(world, "UIRoot/WndA/ButtonClose"));
    EXPECT_EQ(Closes(), 3);
}

TEST_F(Routing, NonInteractableButtonsSwallowTheClickWithoutRunningIt) {
    wndB->SetActive(false);
    auto& group = wndA->AddComponent<CanvasGroup>();
    group.interactable = false;
    // The result tells whether the click reached the button, not whether a handler ran. It is true
    // here although nothing is recorded.
    EXPECT_TRUE(ui::Click(world, "UIRoot/WndA/ButtonClose"));
    EXPECT_EQ(Closes(), 0);
    group.interactable = true;
    close->interactable(false);
    // The colour is checked without running a frame, so the setter itself has to apply it.
    EXPECT_EQ(close->targetGraphic->color, close->colors.disabledColor);
    ui::Click(world, "UIRoot/WndA/ButtonClose");
    EXPECT_EQ(Closes(), 0);
    close->interactable(true);
    ui::Click(world, "UIRoot/WndA/ButtonClose");
    EXPECT_EQ(Closes(), 1);
}

TEST_F(Routing, ClickNeedsTheReleaseOverThePressedObject) {
    wndB->SetActive(false);
    Vector2 button = *ui::ScreenPointOf(world, "UIRoot/WndA/ButtonClose");
    int finger = ui::Press(world, button);
    EXPECT_TRUE(close->IsPressed());
    // The point (100, 100) lies outside the button and outside WndA. The release ends the pressed
    // state but makes no click.
    ui::Release(world, finger, {100, 100});
    EXPECT_FALSE(close->IsPressed());
    EXPECT_EQ(Closes(), 0);
    // The press is at the button's centre and the release 3 px away on each axis, well inside its
    // half width of 40.
    ui::Drag(world, button, button + Vector2(3, 3));  // a small wobble is still a click
    EXPECT_EQ(Closes(), 1);
}

TEST_F(Routing, BindingsPassTheirArgumentOrTheEventValue) {
    wndB->SetActive(false);
    GameObject& item = Rect("Item", *wndA, {-200, 0}, {10, 10});
    auto& button = Panel("ButtonPlayer", *wndA, {-200, -100}, {80, 80}).AddComponent<Button>();
    // Bindings run in the order of the list, and one that fails does not stop the next. Throws and
    // NoSuchMethod are both logged, and "close" still arrives after them. The item travels as an
    // object id and reaches the handler as a reference to the object.
    button.onClick.bindings() = {
        {window, "OnClickButtonPlayer", Variant(ObjectId{item.GetInstanceID()})},
        {window, "OnClickLevel", Variant(7001)},
        {wndA, "OnClickButtonEmo", Variant("smile")},  // an object: its component with the method
        {window, "Throws", {}},
        {window, "NoSuchMethod", {}},
        {window, "OnClickButtonClose", {}}};
    int listened = 0;
    // A listener added in code has to run as well, in spite of the two failing bindings.
    button.onClick.AddListener([&] { ++listened; });
    ui::Click(world, "UIRoot/WndA/ButtonPlayer");
    EXPECT_EQ(window->calls, (std::vector<std::string>{"player:Item", "level:7001", "emo:smile", "close"}));
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(world.LogContains("ProbeWindow: Throws: handler failed"));
    EXPECT_TRUE(world.LogContains("UIEvent: ProbeWindow has no method NoSuchMethod"));

    // A toggle passes its new state to a handler that takes one.
    window->calls.clear();
    auto& toggle = Panel("Toggle", *wndA, {0, -150}, {40, 40}).AddComponent<Toggle>();
    // The binding carries no argument of its own, so the handler receives the event's value.
    toggle.onValueChanged.bindings().push_back({window, "OnToggle", {}});
    ui::Click(world, "UIRoot/WndA/Toggle");
    ui::Click(world, "UIRoot/WndA/Toggle");
    EXPECT_EQ(window->calls, (std::vector<std::string>{"on", "off"}));
}

TEST_F(Routing, MissingPathsAreLoggedAndClickNothing) {
    // An unknown path gives the same false as a covered button; the log names the path that was
    // not found.
    EXPECT_FALSE(ui::Click(world, "UIRoot/WndA/NoSuchButton"));
    EXPECT_TRUE(world.LogContains("ui::Click: nothing to click at UIRoot/WndA/NoSuchButton"));
    EXPECT_EQ(Closes(), 0);
}

}  // namespace
