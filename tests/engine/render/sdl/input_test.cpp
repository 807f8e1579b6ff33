// Platform events through the display into the event system: the mouse as a finger, a held key as
// a second one, typed text and keys.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sdl/SyntheticInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyTouch.h"
#include "tests/engine/render/sdl/DisplayFixture.h"

using namespace engine;

namespace {

// Remembers every press and drag it receives.
class Pad : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    struct Press {
        int pointerId;
        Vector2 position;
    };
    std::vector<Press> downs, ups;
    std::vector<Vector2> drags;
    void OnPointerDown(PointerEventData& e) override { downs.push_back({e.pointerId, e.position}); }
    void OnPointerUp(PointerEventData& e) override { ups.push_back({e.pointerId, e.position}); }
    void OnDrag(PointerEventData& e) override { drags.push_back(e.position); }
};

class Input : public tumbleroo::test::DisplayFixture {
protected:
    bool Pump() { return world.Get<Display>().PumpEvents(); }
};

TEST_F(Input, AClickThroughPlatformEventsRunsTheButtonsHandler) {
    Open();
    GameObject& root = Canvas("UIRoot");
    // Off centre, so a y axis read the wrong way up misses it.
    auto& button = Panel("ButtonOk", root, {-340, -160}, {120, 60}).AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Frame();
    // Screen (300, 200) is window pixel (300, 720 - 200).
    SyntheticInput::MouseButton(300, 520, true);
    SyntheticInput::MouseButton(300, 520, false);
    ASSERT_TRUE(Pump());
    EXPECT_EQ(clicks, 0);  // queued: handled in the next frame's pointer step
    Frame();
    EXPECT_EQ(clicks, 1);

    // The mirror point, where a flipped axis would land, is not the button.
    SyntheticInput::MouseButton(300, 200, true);
    SyntheticInput::MouseButton(300, 200, false);
    ASSERT_TRUE(Pump());
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, TheMouseDragsAsTheFirstFingerAndAHeldKeyAddsASecond) {
    Open();
    GameObject& root = Canvas("UIRoot");
    auto& pad = Panel("Pad", root, {}, {1280, 720}).AddComponent<Pad>();
    Frame();
    SyntheticInput::MouseButton(100, 620, true);
    SyntheticInput::MouseMotion(140, 620, true);
    SyntheticInput::MouseMotion(180, 600, true);
    ASSERT_TRUE(Pump());
    Frame();
    ASSERT_EQ(pad.downs.size(), 1u);
    EXPECT_EQ(pad.downs[0].pointerId, 0);
    EXPECT_EQ(pad.downs[0].position, (Vector2{100, 100}));
    ASSERT_FALSE(pad.drags.empty());
    EXPECT_EQ(pad.drags.back(), (Vector2{180, 120}));

    // The second finger stays where the mouse was when the key went down.
    SyntheticInput::KeyPress(SyntheticInput::Key::LeftCtrl, true);
    SyntheticInput::MouseButton(180, 600, false);
    SyntheticInput::MouseMotion(900, 300, false);
    ASSERT_TRUE(Pump());
    Frame();
    ASSERT_EQ(pad.downs.size(), 2u);
    EXPECT_EQ(pad.downs[1].pointerId, 1);
    EXPECT_EQ(pad.downs[1].position, (Vector2{180, 120}));
    EXPECT_TRUE(world.Get<EventSystem>().IsPointerDown(1));
    EXPECT_FALSE(world.Get<EventSystem>().IsPointerDown(0));
    SyntheticInput::KeyPress(SyntheticInput::Key::LeftCtrl, false);
    ASSERT_TRUE(Pump());
    Frame();
    EXPECT_FALSE(world.Get<EventSystem>().IsPointerDown(1));
    ASSERT_EQ(pad.ups.size(), 2u);
    EXPECT_EQ(pad.ups[1].pointerId, 1);
}

// Desktop play: held keys drag a bound move pad, the right mouse button aims a bound pad toward the
// mouse; keys stay text while a field is focused.
TEST_F(Input, KeysAndTheRightButtonPlayTheBoundTouchControls) {
    Open();
    GameObject& root = Canvas("UIRoot");
    GameObject& moveArea = Panel("Move", root, {-320, 0}, {400, 400});
    moveArea.AddComponent<KeyTouch>().Key = "WASD";
    auto& move = moveArea.AddComponent<Pad>();
    GameObject& aimArea = Panel("Aim", root, {320, 0}, {400, 400});
    auto& aimKey = aimArea.AddComponent<KeyTouch>();
    aimKey.Key = "MouseRight";
    aimKey.Aim = true;
    auto& aim = aimArea.AddComponent<Pad>();
    Frame();

    SyntheticInput::KeyPress('W', true);
    SyntheticInput::MouseMotion(640 + 200, 360, false);  // right of the screen centre
    SyntheticInput::RightMouseButton(640 + 200, 360, true);
    ASSERT_TRUE(Pump());
    Frame();
    ASSERT_EQ(move.downs.size(), 1u);
    EXPECT_EQ(move.downs[0].position, (Vector2{320, 360}));
    ASSERT_FALSE(move.drags.empty());
    EXPECT_EQ(move.drags.back(), (Vector2{320, 460}));
    ASSERT_EQ(aim.downs.size(), 1u);
    EXPECT_NE(aim.downs[0].pointerId, move.downs[0].pointerId);
    ASSERT_FALSE(aim.drags.empty());
    EXPECT_EQ(aim.drags.back(), (Vector2{960 + 100, 360}));

    SyntheticInput::KeyPress('W', false);
    SyntheticInput::RightMouseButton(640 + 200, 360, false);
    ASSERT_TRUE(Pump());
    Frame();
    EXPECT_EQ(move.ups.size(), 1u);
    EXPECT_EQ(aim.ups.size(), 1u);

    GameObject& fieldObject = Panel("InputFieldChat", root, {0, 300}, {300, 40});
    auto& field = fieldObject.AddComponent<InputField>();
    field.textComponent = &Rect("Text", fieldObject, {}, {300, 40}).AddComponent<Text>();
    Frame();
    SyntheticInput::MouseButton(640, 60, true);
    SyntheticInput::MouseButton(640, 60, false);
    ASSERT_TRUE(Pump());
    Frame();
    ASSERT_TRUE(field.isFocused());
    SyntheticInput::KeyPress('W', true);
    ASSERT_TRUE(Pump());
    Frame();
    EXPECT_EQ(move.downs.size(), 1u) << "typing is not play";
}

TEST_F(Input, TypedTextGoesToTheFocusedInputField) {
    Open();
    GameObject& root = Canvas("UIRoot");
    auto& text = Rect("Text", root, {}, {300, 40}).AddComponent<Text>();
    auto& field = Panel("InputFieldName", root, {}, {300, 40}).AddComponent<InputField>();
    field.textComponent = &text;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    Frame();
    SyntheticInput::MouseButton(640, 360, true);
    SyntheticInput::MouseButton(640, 360, false);
    ASSERT_TRUE(Pump());
    Frame();
    ASSERT_TRUE(field.isFocused());
    SyntheticInput::TextInput("玩家 one");
    SyntheticInput::KeyPress(SyntheticInput::Key::Backspace, true);
    SyntheticInput::TextInput("1");
    SyntheticInput::KeyPress(SyntheticInput::Key::Return, true);
    ASSERT_TRUE(Pump());
    Frame();
    EXPECT_EQ(ended, (std::vector<std::string>{"玩家 on1"}));
}

TEST_F(Input, ClosingTheWindowAsksToQuit) {
    Open();
    Frame();
    SyntheticInput::Quit();
    EXPECT_FALSE(Pump());
}

}  // namespace
