// A window template, as the game's screens are made, rendered offscreen and read back.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/render/sdl/SyntheticInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/sdl/DisplayFixture.h"

using namespace engine;

namespace {

// Rectangles and colours are set after instantiation (Place): template fields take no two-number or
// colour arrays yet.
constexpr const char* kShopWnd = R"({
  "name": "ShopWnd", "layer": 5,
  "components": [{"type": "Canvas", "fields": {"sortingOrder": 10}}],
  "children": [{"name": "Root",
    "components": [{"type": "RectTransform"}, {"type": "Image"}],
    "children": [
      {"name": "Title", "components": [
         {"type": "RectTransform"},
         {"type": "Text", "fields": {"text": "商店 Shop", "fontSize": 48, "alignment": 4}}]},
      {"name": "ButtonClose", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Tip", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Faded", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
    ]}]
})";

void Place(GameObject& wnd, const char* path, Vector2 position, Vector2 size, Color color = Color::White()) {
    Transform* t = wnd.transform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    auto* rect = t->gameObject().GetComponent<RectTransform>();
    rect->sizeDelta(size);
    rect->anchoredPosition(position);
    if (auto* image = t->gameObject().GetComponent<Image>()) image->color = color;
}

class WindowTemplate : public tumbleroo::test::DisplayFixture {
protected:
    WindowTemplate() {
        content.Write("resources/UI/ShopWnd.prefab.json", kShopWnd);
        world.Get<Resources>().Mount(content.Path());
    }
    GameObject& Show() {
        auto tpl = world.Get<Resources>().Load<ObjectTemplate>("UI/ShopWnd");
        EXPECT_TRUE(tpl);
        GameObject* wnd = tpl ? Instantiate(*tpl) : nullptr;
        EXPECT_NE(wnd, nullptr);
        wnd->GetComponent<engine::Canvas>()->referenceResolution = {1920, 1080};
        Place(*wnd, "Root", {}, {800, 500}, Color(0.2f, 0.4f, 0.8f, 1));
        Place(*wnd, "Root/Title", {0, 180}, {600, 80});
        Place(*wnd, "Root/ButtonClose", {360, 210}, {60, 60}, Color(1, 0, 0, 1));
        Place(*wnd, "Root/Tip", {0, -150}, {400, 60}, Color(1, 1, 0, 1));
        Place(*wnd, "Root/Faded", {-250, -150}, {120, 80});
        Place(*wnd, "Root/Faded/Fill", {}, {120, 80});
        return *wnd;
    }
    // Screen point of an anchored position inside Root (centred on the 1920x1080 screen).
    static Vector2 At(Vector2 anchored) { return {960 + anchored.x, 540 + anchored.y}; }
};

TEST_F(WindowTemplate, DrawsItsPanelsLabelsAndFadesAndSkipsWhatIsHidden) {
    Display& display = Open({1920, 1080}, 1280, 720);
    Show();
    Frame();
    const Rgba8 blue{51, 102, 204, 255};
    EXPECT_TRUE(Near(display.ReadPixel(At({0, -60})), blue));
    EXPECT_TRUE(Near(display.ReadPixel(At({360, 210})), Rgba8{255, 0, 0, 255}));
    // The hidden tip leaves the panel showing through.
    EXPECT_TRUE(Near(display.ReadPixel(At({0, -150})), blue));
    // Half white over the panel's blue.
    EXPECT_TRUE(Near(display.ReadPixel(At({-250, -150})), Rgba8{153, 178, 229, 255}, 4));
    // The title's letters are white on the blue panel, only where the label is.
    auto white = [](Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_GT(Count(display, At({-300, 150}), {600, 60}, white), 150);
    EXPECT_EQ(Count(display, At({-300, 40}), {600, 60}, white), 0);
    // Outside the window: the background.
    EXPECT_EQ(display.ReadPixel(At({-600, 0})), kBackground);
}

TEST_F(WindowTemplate, EscapePressesTheCloseButtonOfTheTopWindow) {
    Open({1920, 1080}, 1280, 720);
    GameObject& wnd = Show();
    int closed = 0;
    auto* close = wnd.GetComponent<Button>("Root/ButtonClose");
    ASSERT_NE(close, nullptr);
    close->onClick.AddListener([&] { ++closed; });
    Frame();
    SyntheticInput::KeyPress(SyntheticInput::Key::Escape, true);
    SyntheticInput::KeyPress(SyntheticInput::Key::Escape, false);
    ASSERT_TRUE(world.Get<Display>().PumpEvents());
    EXPECT_EQ(closed, 0);  // it happens inside the frame, at the pointer step
    Frame();
    EXPECT_EQ(closed, 1);
}

TEST_F(WindowTemplate, AMouseClickInTheScaledWindowReachesTheButton) {
    Display& display = Open({1920, 1080}, 1280, 720);
    GameObject& wnd = Show();
    int closed = 0;
    wnd.GetComponent<Button>("Root/ButtonClose")->onClick.AddListener([&] { ++closed; });
    Frame();
    // The button's centre in window pixels: two thirds of its screen point, y from the top.
    const Vector2 p = At({360, 210});
    const int x = static_cast<int>(p.x * 2 / 3), y = static_cast<int>((1080 - p.y) * 2 / 3);
    SyntheticInput::MouseButton(x, y, true);
    SyntheticInput::MouseButton(x, y, false);
    ASSERT_TRUE(display.PumpEvents());
    Frame();
    EXPECT_EQ(closed, 1);
}

}  // namespace
