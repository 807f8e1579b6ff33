// Offscreen renders of canvases, checked by reading pixels back.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/render/sdl/DisplayFixture.h"

using namespace engine;

namespace {

class UiDraw : public tumbleroo::test::DisplayFixture {
protected:
    // Screen point of a panel placed at an anchored position on the 1280x720 overlay canvas.
    static Vector2 At(Vector2 anchored) { return {640 + anchored.x, 360 + anchored.y}; }
    // All three channels must be high, so neither red glyphs nor the background, whose highest
    // channel is 40, are counted.
    static bool Bright(Rgba8 p) { return p.r > 150 && p.g > 150 && p.b > 150; }
};

TEST_F(UiDraw, AnImageIsItsColourOverItsRectangleOnly) {
    Display& display = Open();
    GameObject& root = Canvas("UIRoot");
    Panel("Red", root, {-300, -100}, {100, 80}).GetComponent<Image>()->color = Color(1, 0, 0, 1);
    Frame();
    EXPECT_EQ(display.ReadPixel(At({-300, -100})), (Rgba8{255, 0, 0, 255}));
    // The panel reaches 50 points sideways and 40 up and down from its centre. This point is 5
    // inside both edges; the next two are 5 outside the right and the top edge.
    EXPECT_EQ(display.ReadPixel(At({-300 + 45, -100 + 35})), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(display.ReadPixel(At({-300 + 55, -100})), kBackground);
    EXPECT_EQ(display.ReadPixel(At({-300, -100 + 45})), kBackground);
}

TEST_F(UiDraw, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Display& display = Open();
    GameObject& low = Canvas("Low", 0);
    GameObject& high = Canvas("High", 5);
    // Created first but on the higher canvas: above everything of the lower one.
    Panel("Top", high, {100, 0}, {60, 60}).GetComponent<Image>()->color = Color(0, 0, 1, 1);
    // Under covers x from -150 to 150, Over from -50 to 50 and Top from 70 to 130. So x = 0 tests
    // sibling order, x = -100 shows Under alone, and x = 100 tests canvas order.
    Panel("Under", low, {0, 0}, {300, 100}).GetComponent<Image>()->color = Color(1, 0, 0, 1);
    Panel("Over", low, {0, 0}, {100, 100}).GetComponent<Image>()->color = Color(0, 1, 0, 1);
    Frame();
    EXPECT_EQ(display.ReadPixel(At({0, 0})), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(display.ReadPixel(At({-100, 0})), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(display.ReadPixel(At({100, 0})), (Rgba8{0, 0, 255, 255}));
}

TEST_F(UiDraw, HiddenObjectsAndDisabledGraphicsAreNotDrawn) {
    Display& display = Open();
    GameObject& root = Canvas("UIRoot");
    GameObject& parent = Panel("Parent", root, {-200, 0}, {80, 80});
    parent.GetComponent<Image>()->color = Color(1, 1, 0, 1);
    Panel("Child", parent, {0, 0}, {40, 40}).GetComponent<Image>()->color = Color(1, 0, 0, 1);
    // Only the Image component is switched off here; its object stays active, unlike the parent
    // hidden further down.
    Panel("Disabled", root, {200, 0}, {80, 80}).GetComponent<Image>()->enabled(false);
    Frame();
    EXPECT_EQ(display.ReadPixel(At({-200, 0})), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(display.ReadPixel(At({200, 0})), kBackground);

    parent.SetActive(false);  // the whole subtree goes
    Frame();
    EXPECT_EQ(display.ReadPixel(At({-200, 0})), kBackground);
    // 30 points from the centre is outside the child (half width 20) but inside the parent (half
    // width 40), so this checks that the parent's own rectangle is gone too.
    EXPECT_EQ(display.ReadPixel(At({-200 + 30, 0})), kBackground);
}

TEST_F(UiDraw, CanvasGroupAlphaFadesTheSubtree) {
    Display& display = Open();
    GameObject& root = Canvas("UIRoot");
    GameObject& group = Rect("Group", root, {0, 0}, {400, 400});
    auto& canvasGroup = group.AddComponent<CanvasGroup>();
    // The group object has no graphic of its own, so the fade can be seen only through its child.
    canvasGroup.alpha(0.5f);
    Panel("White", group, {0, 0}, {100, 100});
    Frame();
    // Half white over the background.
    const Rgba8 expected{static_cast<uint8_t>((255 + kBackground.r) / 2),
                         static_cast<uint8_t>((255 + kBackground.g) / 2),
                         static_cast<uint8_t>((255 + kBackground.b) / 2), 255};
    // The expected values are (255 + 28) / 2 = 141, then 143 and 147. Integer division drops the
    // halves, and the tolerance of Near takes up the rounding.
    EXPECT_TRUE(Near(display.ReadPixel(At({0, 0})), expected)) << int(display.ReadPixel(At({0, 0})).r);

    canvasGroup.alpha(0);
    Frame();
    EXPECT_EQ(display.ReadPixel(At({0, 0})), kBackground);
}

TEST_F(UiDraw, TextIsDrawnWhereItsLabelIsInItsRichTextColours) {
    Display& display = Open();
    GameObject& root = Canvas("UIRoot");
    Label("Title", root, {-200, 100}, {300, 60}, "登录 Login", 40);
    // The label's own colour is white, so red pixels can come only from the colour tag, and a
    // bright pixel would mean that the tag was not applied to some glyph.
    Label("Warning", root, {200, -100}, {300, 60}, "<color=#FF0000>危险</color>", 40).color = Color::White();
    Frame();
    // Count takes a lower-left corner, while labels are placed by their centre: -200 - 300 / 2 =
    // -350 and 100 - 60 / 2 = 70.
    const int inTitle = Count(display, At({-350, 70}), {300, 60}, Bright);
    EXPECT_GT(inTitle, 200);
    EXPECT_EQ(Count(display, At({-350, -30}), {300, 60}, Bright), 0);  // nothing below it
    auto red = [](Rgba8 p) { return p.r > 180 && p.g < 60 && p.b < 60; };
    EXPECT_GT(Count(display, At({50, -130}), {300, 60}, red), 100);
    EXPECT_EQ(Count(display, At({50, -130}), {300, 60}, Bright), 0);
}

TEST_F(UiDraw, BiggerRichTextSizesDrawBiggerGlyphs) {
    Display& display = Open();
    GameObject& root = Canvas("UIRoot");
    Label("Small", root, {-200, 0}, {300, 120}, "国", 20);
    Label("Big", root, {200, 0}, {300, 120}, "<size=80>国</size>", 20);
    Frame();
    // Both areas have the same size and cover their whole label, so the two counts can be compared
    // directly. The height of 120 leaves room for the glyph of size 80.
    const int small = Count(display, At({-350, -60}), {300, 120}, Bright);
    const int big = Count(display, At({50, -60}), {300, 120}, Bright);
    EXPECT_GT(small, 10);
    // The bound is half of the expected area ratio of 4 * 4 = 16, which leaves room for soft glyph
    // edges that fall under the Bright threshold.
    EXPECT_GT(big, small * 8);  // four times the size, about sixteen times the ink
}

TEST_F(UiDraw, FilledImagesShowTheirFillAmount) {
    Display& display = Open();
    GameObject& root = Canvas("UIRoot");
    // No fill direction is set on any of the three images. The checks expect the wide one to fill
    // from the left, the tall one from the bottom and the square one around its centre.
    auto& bar = *Panel("HpBar", root, {0, 200}, {400, 40}).GetComponent<Image>();
    bar.type = ImageType::Filled;
    bar.fillAmount(0.5f);
    auto& tall = *Panel("Gauge", root, {-400, 0}, {40, 200}).GetComponent<Image>();
    tall.type = ImageType::Filled;
    tall.fillAmount(0.25f);
    auto& wheel = *Panel("Cooldown", root, {300, -100}, {200, 200}).GetComponent<Image>();
    wheel.type = ImageType::Filled;
    wheel.fillAmount(0.25f);
    Frame();
    const Rgba8 white{255, 255, 255, 255};
    // Horizontal, from the left.
    EXPECT_EQ(display.ReadPixel(At({-100, 200})), white);
    // Half of the 400 wide bar is filled, from x = -200 to 0, so -100 is inside the fill and 100
    // is beyond it.
    EXPECT_EQ(display.ReadPixel(At({100, 200})), kBackground);
    // Vertical, from the bottom.
    EXPECT_EQ(display.ReadPixel(At({-400, -90})), white);
    // A quarter of the 200 high gauge is filled, from y = -100 to -50. The point at -90 is inside,
    // the centre is not.
    EXPECT_EQ(display.ReadPixel(At({-400, 0})), kBackground);
    // Radial, clockwise from the top: a quarter is the upper-right quadrant.
    EXPECT_EQ(display.ReadPixel(At({350, -50})), white);
    // Upper-left and lower-right quadrants: they would be lit if the quarter ran counter-clockwise
    // or started at another side.
    EXPECT_EQ(display.ReadPixel(At({250, -50})), kBackground);
    EXPECT_EQ(display.ReadPixel(At({350, -150})), kBackground);

    // The amount changes after a frame was drawn, so the next frame must pick it up. The sample
    // lies 10 points from the left edge, in the part that any fill above 2.5 percent would cover.
    bar.fillAmount(0);
    Frame();
    EXPECT_EQ(display.ReadPixel(At({-190, 200})), kBackground);
}

TEST_F(UiDraw, SpritesDrawTheirPictureOrAFlatNamedRectangle) {
    CopyAsset("TwoTone.png", "resources/Icons/TwoTone.png");
    content.Write("resources/Icons/TwoTone.sprite.json", R"({"width": 4, "height": 4})");
    // The sprite description was written after CopyAsset had mounted the folder, so the folder is
    // mounted once more before the sprite is loaded.
    world.Get<Resources>().Mount(content.Path());
    Display& display = Open();
    GameObject& root = Canvas("UIRoot");
    auto& pictured = *Panel("Pictured", root, {-200, 0}, {100, 100}).GetComponent<Image>();
    pictured.sprite = world.Get<Resources>().Load<Sprite>("Icons/TwoTone");
    ASSERT_TRUE(pictured.sprite);
    auto& named = *Panel("Named", root, {200, 0}, {200, 60}).GetComponent<Image>();
    // No file is written under this name, so the sprite has a name but no picture.
    named.sprite = Sprite::Create("Icons/Missing");
    named.color = Color(0, 0, 0.5f, 1);
    Frame();
    // The picture's upper half is green, its lower half magenta.
    EXPECT_TRUE(Near(display.ReadPixel(At({-200, 30})), Rgba8{0, 200, 0, 255}, 8));
    EXPECT_TRUE(Near(display.ReadPixel(At({-200, -30})), Rgba8{200, 0, 200, 255}, 8));
    // No picture: the image's colour, with the sprite's name written small in a light ink.
    EXPECT_EQ(display.ReadPixel(At({200 - 95, 25})), (Rgba8{0, 0, 128, 255}));
    EXPECT_GT(Count(display, At({100, -30}), {200, 60}, Bright), 20);
}

TEST_F(UiDraw, AReferenceResolutionScalesTheScreenIntoTheWindow) {
    // A 1920x1080 screen in a 1280x720 picture: two thirds of a pixel per screen point.
    Display& display = Open({1920, 1080}, 1280, 720);
    // The screen takes the reference size, not the window's, so layout and ReadPixel both work in
    // 1920x1080 points.
    EXPECT_EQ(world.Get<Screen>().width, 1920);
    GameObject& root = Canvas("UIRoot");
    Panel("Red", root, {600, 300}, {60, 60}).GetComponent<Image>()->color = Color(1, 0, 0, 1);
    Frame();
    EXPECT_EQ(display.pixelWidth(), 1280);
    // Screen point (1560, 840) falls on pixel column 1040 and 560 pixels above the bottom edge.
    // The next read is 40 points to the right, past the panel's half width of 30.
    EXPECT_EQ(display.ReadPixel({960 + 600, 540 + 300}), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(display.ReadPixel({960 + 600 + 40, 540 + 300}), kBackground);
}

}  // namespace
