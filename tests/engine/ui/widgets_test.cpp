/*
 * Drives the slider, toggle group, input field and scroll view both through their setters and
 * through simulated touches, and checks the values and events that come out. Each test builds its
 * widgets on a shared canvas, attaches listeners that record events, and then acts. The recorded
 * lists show the order of events and also that no extra ones were sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/PlayerActions.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class Widgets : public tumbleroo::test::UiFixture {
protected:
    // Initialised after the UiFixture base is constructed, so the base's members already exist
    // when Canvas runs.
    GameObject& root = Canvas("UIRoot");
};

TEST_F(Widgets, SliderAssignmentFiresOnceClampedAndRounded) {
    auto& slider = Panel("Slider", root, {}, {200, 20}).AddComponent<Slider>();
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider.value(0.85f);
    slider.value(0.85f);  // no change, no event
    slider.value(3);      // clamped to the maximum
    slider.SetValueWithoutNotify(0.2f);
    // The repeated 0.85 and SetValueWithoutNotify leave no entry, and 3 is reported as the clamped
    // 1. The value still becomes 0.2, only silently.
    EXPECT_EQ(seen, (std::vector<float>{0.85f, 1}));
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);

    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // 6.6 is rounded to 7, and 7 in the range 0..10 is 0.7 normalized.
    slider.value(6.6f);
    EXPECT_FLOAT_EQ(slider.value(), 7);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.7f);

    // The handle follows the finger along the track (x 540..740): three quarters in is 7.5, rounded to 8.
    ui::Drag(world, {590, 360}, {690, 360});
    EXPECT_FLOAT_EQ(slider.value(), 8);
    EXPECT_FLOAT_EQ(seen.back(), 8);
}

TEST_F(Widgets, ToggleGroupKeepsOneOnAndReportsTheSwitch) {
    auto& group = root.AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    Toggle* toggles[3];
    const char* names[] = {"High", "Medium", "Low"};
    for (int i = 0; i < 3; ++i) {
        toggles[i] = &Panel(names[i], root, {-200.0f + 200 * i, 0}, {50, 50}).AddComponent<Toggle>();
        toggles[i]->group(&group);
        // The index is captured by value because the lambda runs after the loop is over. The names
        // and events are captured by reference and live until the end of the test.
        toggles[i]->onValueChanged.AddListener(
            [&, i](bool on) { events.push_back(std::string(names[i]) + (on ? "+" : "-")); });
    }
    toggles[1]->isOn(true);
    ui::Click(world, "UIRoot/High");
    // The toggle being switched off reports before the one being switched on.
    EXPECT_EQ(events, (std::vector<std::string>{"Medium+", "Medium-", "High+"}));
    EXPECT_TRUE(toggles[0]->isOn());
    ui::Click(world, "UIRoot/High");  // the only one on stays on
    EXPECT_TRUE(toggles[0]->isOn());
    // The refused click sends no event, so the list still holds the three from before.
    EXPECT_EQ(events.size(), 3u);
    group.allowSwitchOff = true;
    ui::Click(world, "UIRoot/High");
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(Widgets, InputFieldTakesTypedTextAndEndsTheEdit) {
    auto& text = Rect("Text", root, {}, {300, 40}).AddComponent<Text>();
    auto& field = Panel("InputFieldChat", root, {}, {300, 40}).AddComponent<InputField>();
    field.textComponent = &text;
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    ASSERT_TRUE(ui::Type(world, "UIRoot/InputFieldChat", "你好 world"));
    EXPECT_EQ(field.text(), "你好 wo");  // five characters, not five bytes
    EXPECT_EQ(text.text, "你好 wo");
    EXPECT_EQ(ended, (std::vector<std::string>{"你好 wo"}));

    // Backspace and Enter while focused; a press elsewhere ends an edit too.
    ui::Click(world, "UIRoot/InputFieldChat");
    // The edit goes on from the existing text: two backspaces remove "wo", "!" is added, and the
    // line break ends the edit and is not stored.
    Events().TypeText("\b\b!\n");
    EXPECT_EQ(ended.back(), "你好 !");
    ui::Click(world, "UIRoot/InputFieldChat");
    Events().TypeText("?");
    // The field covers x 490..790 and y 340..380, so this press lands outside it. The "?" just
    // typed was the fifth character and still fitted the limit.
    ui::ClickAt(world, {10, 10});
    EXPECT_EQ(ended.back(), "你好 !?");
    EXPECT_FALSE(field.isFocused());

    field.interactable(false);
    EXPECT_FALSE(ui::Type(world, "UIRoot/InputFieldChat", "x"));
    EXPECT_EQ(field.text(), "你好 !?");
}

TEST_F(Widgets, ScrollViewFollowsItsScrollbarAndTheFinger) {
    GameObject& view = Panel("ScrollView", root, {}, {200, 200});
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = Rect("Content", view, {0, 0}, {200, 1000});
    // With the pivot on the top edge, the content's position is the position of its top, which the
    // checks below read directly.
    content.GetComponent<RectTransform>()->pivot({0.5f, 1});
    content.GetComponent<RectTransform>()->anchoredPosition(
        {0, 100});  // top edges aligned: scrolled to the top
    auto& bar = Panel("ScrollbarVertical", root, {150, 0}, {20, 200}).AddComponent<Scrollbar>();
    // The bar's value then grows upwards like the normalized position: 0 is the bottom and 1 the
    // top.
    bar.direction = SliderDirection::BottomToTop;
    scroll.content = content.GetComponent<RectTransform>();
    scroll.verticalScrollbar = &bar;
    scroll.horizontal = false;
    Frame();
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4);
    // The view shows 200 of 1000 px, which makes the handle 0.2 of the bar.
    EXPECT_NEAR(bar.size(), 0.2f, 1e-4);

    std::vector<Vector2> moves;
    scroll.onValueChanged.AddListener([&](Vector2 p) { moves.push_back(p); });
    bar.value(0);  // the newest entries at the bottom come into view
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4);
    EXPECT_NEAR(content.transform().position().y, 1260, 1e-3);  // its top is 800 above the view's
    // The bar and the view follow each other, yet one change must give one event and not an echo.
    EXPECT_EQ(moves.size(), 1u);

    // Pulling the list down by 400 px shows half way up; pulling past the top stops at the top.
    ui::Drag(world, {640, 400}, {640, 0});
    // The scroll range is 1000 - 200 = 800. From 1260 the top moves down to 860, which is 400 of
    // 800.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-3);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-3);
    ui::Drag(world, {640, 400}, {640, -400});
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-3);
    // The drag would take the top from 860 to 60, but it stops at 460, the top edge of the view.
    EXPECT_NEAR(content.transform().position().y, 460, 1e-3);
}

}  // namespace
