/*
 * Runs a touch joystick through the event system, from simulated fingers to the coordinates a game
 * would read. A press moves the pad under the finger, drags move the knob on the pad's plane, and
 * a release puts the knob back in the middle. The fixture builds two such joysticks side by side
 * under a canvas seen by an orthographic camera, so positions pass from pixels through world space
 * into canvas units. The tests check the clamping, two fingers at once and queued input.
 */
#include <gtest/gtest.h>

#include "engine/ui/Camera.h"
#include "engine/ui/PlayerActions.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// A joystick as the battle HUD builds them: the pad jumps to the press, the knob follows the finger
// on the pad's plane and is held within DragRadius of the pad's centre.
struct Joystick : Behaviour, IPointerDownHandler, IDragHandler, IPointerUpHandler {
    RectTransform* pad = nullptr;
    RectTransform* stick = nullptr;
    float DragRadius = 100;
    int downs = 0;

    void OnPointerDown(PointerEventData& e) override {
        ++downs;
        Vector3 world;
        // If the ray misses the pad's plane the function returns false and the pad stays where it
        // was.
        if (RectTransformUtility::ScreenToWorldPointInRectangle(*pad, e.position, e.pressEventCamera, world))
            pad->transform().position(world);
    }
    void OnDrag(PointerEventData& e) override {
        Vector3 world;
        if (RectTransformUtility::ScreenToWorldPointInRectangle(*pad, e.position, e.pressEventCamera, world))
            stick->transform().position(world);
        // Read after the world position was set, so it gives the finger's offset from the pad's
        // centre in canvas units, the same units as DragRadius.
        Vector2 a = stick->anchoredPosition();
        if (a.Magnitude() > DragRadius) stick->anchoredPosition(a.Normalized() * DragRadius);
    }
    // Only the knob goes back; the pad stays where the press put it.
    void OnPointerUp(PointerEventData&) override { stick->transform().localPosition(Vector3::Zero()); }
    Vector2 Coordinates() {
        Vector2 a = stick->anchoredPosition();
        // Inside the circle the length grows linearly from 0 to 1; from the radius on only the
        // direction counts, so rounding in the clamp cannot push the length past 1.
        return a.Magnitude() < DragRadius ? a / DragRadius : a.Normalized();
    }
};

class JoystickTest : public tumbleroo::test::UiFixture {
protected:
    void SetUp() override {
        world.Get<Screen>() = {1920, 1080};
        GameObject& camObject = GameObject::Create("UICamera");
        camera = &camObject.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        // Away from the origin, so a conversion that ignored the camera's position would fail the
        // tests.
        camObject.transform().position({0, 100, 0});
        GameObject& root = Canvas("UIRoot");
        auto* canvas = root.GetComponent<engine::Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        canvas->referenceResolution = {1280, 720};
        canvas->matchWidthOrHeight = 1;  // 1.5 pixels per canvas unit on this screen
        // Two areas 640 wide, centred at -320 and 320, split the 1280 units of the canvas into a
        // left and a right half.
        move = MakeJoystick(root, "InputMove", -320);
        attack = MakeJoystick(root, "InputAttack", 320);
    }
    Joystick* MakeJoystick(GameObject& root, const char* name, float x) {
        GameObject& area = Panel(name, root, {x, 0}, {640, 720});
        GameObject& pad = Panel("Joystick", area, {0, 0}, {200, 200});
        GameObject& knob = Panel("Stick", pad, {0, 0}, {60, 60});
        // The handler sits on the area, while pad and knob take pointer events too, so a press
        // that lands on one of them has to reach this parent.
        auto& j = area.AddComponent<Joystick>();
        j.pad = pad.GetComponent<RectTransform>();
        j.stick = knob.GetComponent<RectTransform>();
        return &j;
    }
    Vector2 OnScreen(RectTransform& r) {
        return RectTransformUtility::WorldToScreenPoint(camera, r.transform().position());
    }

    Camera* camera = nullptr;
    Joystick* move = nullptr;
    Joystick* attack = nullptr;
};

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST_F(JoystickTest, DragAcrossThePadGivesCoordinatesClampedToTheRadius) {
    const Vector2 press{400, 300};
    int finger = ui::Press(world, press);
    ExpectNear(OnScreen(*move->pad), press);  // the pad came to the finger

    struct Step {
        Vector2 to;
        Vector2 coordinates;
    } steps[] = {
        {{475, 300}, {0.5f, 0}},  // 75 px is 50 canvas units
        {{400, 375}, {0, 0.5f}},
        {{400, 0}, {0, -1}},  // 200 units down: held on the circle
        {{700, 600}, {0.70711f, 0.70711f}},
    };
    for (const Step& s : steps) {
        ui::MoveTo(world, finger, s.to);
        ExpectNear(move->Coordinates(), s.coordinates, 1e-3f);
    }
    EXPECT_NEAR(move->stick->anchoredPosition().Magnitude(), 100, 1e-2);
    ui::Release(world, finger, {700, 600});
    ExpectNear(move->Coordinates(), {0, 0});
}

TEST_F(JoystickTest, TwoFingersHoldTwoControlsUnlessMultiTouchIsOff) {
    int left = ui::Press(world, {400, 540});
    int right = ui::Press(world, {1500, 540});
    EXPECT_NE(left, right);
    // 150 px is exactly the 100 units of the radius.
    ui::MoveTo(world, left, {400, 690});
    ui::MoveTo(world, right, {1350, 540});
    ExpectNear(move->Coordinates(), {0, 1}, 1e-3f);
    ExpectNear(attack->Coordinates(), {-1, 0}, 1e-3f);
    ui::Release(world, left, {400, 690});
    ExpectNear(attack->Coordinates(), {-1, 0}, 1e-3f);  // the other finger still holds its stick
    ui::Release(world, right, {1350, 540});

    Events().multiTouchEnabled = false;
    left = ui::Press(world, {400, 540});
    right = ui::Press(world, {1500, 540});
    ui::MoveTo(world, right, {1350, 540});
    // The one press counted is from the first half of the test; with multi-touch off, the second
    // finger reaches no control while the first is held.
    EXPECT_EQ(attack->downs, 1);
    ExpectNear(attack->Coordinates(), {0, 0});
    ui::Release(world, right, {1350, 540});
    ui::Release(world, left, {400, 540});
}

TEST_F(JoystickTest, QueuedInputIsHandledInTheNextFrame) {
    Events().QueuePointerDown(3, {400, 300});
    EXPECT_EQ(move->downs, 0);
    // The queue is worked off here, so the handler runs during the frame and not inside the call
    // that queued the press.
    Frame();
    EXPECT_EQ(move->downs, 1);
    Events().QueuePointerUp(3, {400, 300});
    Frame();
    EXPECT_FALSE(Events().IsPointerDown(3));
}

}  // namespace
