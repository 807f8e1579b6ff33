// Keys and the mouse played as fingers on touch controls, for desktop play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KeyTouch.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// A touch control that records the finger it sees.
struct Pad : Behaviour, IPointerDownHandler, IDragHandler, IPointerUpHandler {
    // One entry per event, made of its kind and the pointer id, such as "down 10", so the tests
    // can check order and finger together.
    std::vector<std::string> events;
    Vector2 last;
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void Note(const char* what, const PointerEventData& e) {
        last = e.position;
        events.push_back(std::string(what) + " " + std::to_string(e.pointerId));
    }
};

class KeyTouchTest : public tumbleroo::test::UiFixture {
protected:
    void SetUp() override {
        GameObject& root = Canvas("UIRoot");
        move = Control(root, "Move", {-400, -200}, "WASD", false);
        // The last argument makes the binding take its direction from the mouse instead of from
        // the keys.
        aim = Control(root, "Aim", {400, -200}, "MouseRight", true);
        tap = Control(root, "Tap", {400, 200}, "Space", false);
        Frame();
    }
    Pad* Control(GameObject& root, const char* name, Vector2 at, const char* key, bool aimed) {
        GameObject& go = Panel(name, root, at, {300, 300});
        // The binding and the recording control share one object, so the finger played for the key
        // lands on the Pad beside it.
        auto& binding = go.AddComponent<KeyTouch>();
        binding.Key = key;
        binding.Aim = aimed;
        binding.Radius = 100;
        return &go.AddComponent<Pad>();
    }
    void Key(const char* key, bool down) {
        if (down)
            keys.KeyDown(world, key);
        else
            keys.KeyUp(world, key);
        // Each key change gets a frame of its own, so the resulting pointer events have arrived
        // when the helper returns.
        Frame();
    }
    // Initialised before SetUp runs, which works because the base fixture, and world with it, is
    // already constructed.
    KeyTouches& keys = world.Get<KeyTouches>();
    Pad *move = nullptr, *aim = nullptr, *tap = nullptr;
};

TEST_F(KeyTouchTest, HeldKeysDragTheMovePadTowardTheirDirection) {
    const Vector2 centre{640 - 400, 360 - 200};
    Key("D", true);
    // A single key press yields both events: the finger goes down at the control's centre, then
    // drags out to the radius.
    EXPECT_EQ(move->events, (std::vector<std::string>{"down 10", "drag 10"}));
    EXPECT_EQ(move->last, (centre + Vector2{100, 0}));
    Key("W", true);
    // Two keys held give a diagonal of the same length as one key, about 70.7 on each axis, not
    // 100 on both.
    const float d = 100 / std::sqrt(2.0f);
    EXPECT_NEAR(move->last.x, centre.x + d, 1e-3f);
    EXPECT_NEAR(move->last.y, centre.y + d, 1e-3f);
    Key("D", false);
    EXPECT_EQ(move->last, (centre + Vector2{0, 100})) << "still held: W";
    Key("W", false);
    EXPECT_EQ(move->events.back(), "up 10");
    EXPECT_FALSE(Events().IsPointerDown(10));
}

TEST_F(KeyTouchTest, TheMouseAimsAHeldAimBindingFromTheScreenCentre) {
    const Vector2 centre{640 + 400, 360 - 200};
    keys.MouseAt(world, {640, 360 + 300});  // straight up from the screen centre
    Key("MouseRight", true);
    EXPECT_EQ(aim->events, (std::vector<std::string>{"down 10", "drag 10"}));
    // The mouse is 300 px from the screen centre, but only its direction is used; the drag length
    // stays at the radius of 100.
    EXPECT_EQ(aim->last, (centre + Vector2{0, 100}));
    keys.MouseAt(world, {0, 360});
    Frame();
    EXPECT_EQ(aim->last, (centre + Vector2{-100, 0}));
    Key("MouseRight", false);
    EXPECT_EQ(aim->events.back(), "up 10");
}

TEST_F(KeyTouchTest, AKeyWithoutAimTapsAndFingersDoNotShareAnId) {
    Key("A", true);
    Key("Space", true);
    // Finger 10 is still held by the A key, so this one gets 11. Having no direction, it presses
    // the centre without a drag.
    EXPECT_EQ(tap->events, (std::vector<std::string>{"down 11"}));
    EXPECT_EQ(tap->last, (Vector2(640 + 400, 360 + 200)));
    Key("Space", false);
    EXPECT_EQ(tap->events.back(), "up 11");
    EXPECT_FALSE(keys.KeyDown(world, "Q")) << "no binding names it";
}

TEST_F(KeyTouchTest, ADisabledBindingLiftsItsFingerAndTakesNoKeys) {
    Key("S", true);
    move->gameObject().SetActive(false);
    Frame();
    EXPECT_FALSE(Events().IsPointerDown(10));
    // The binding's keys include S, but an inactive object's binding is passed over, so the key
    // finds no taker.
    EXPECT_FALSE(keys.KeyDown(world, "S"));
}

}  // namespace
