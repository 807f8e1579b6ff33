/*
 * Checks where layout passes put rectangles: grid and vertical groups, content fitted to its
 * children, and anchors that follow their parent. A test builds a small tree under one overlay
 * canvas, calls RefreshLayout on the event system and compares corners, sizes or local positions
 * with values worked out by hand. The last test runs a table of changes, each made after a settled
 * pass, to show that the next pass picks them up. Canvas units equal pixels here, so the numbers
 * can be added directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class Layout : public tumbleroo::test::UiFixture {
protected:
    GameObject& root = Canvas("UIRoot");
    // Top-left corner of a child relative to the group's top-left corner, y downward.
    Vector2 Corner(GameObject& group, GameObject& child) {
        auto g = group.GetComponent<RectTransform>()->GetWorldCorners();
        auto c = child.GetComponent<RectTransform>()->GetWorldCorners();
        // World y grows upward, so the two differences are taken in opposite order to make both
        // positive toward the lower right.
        return {c[1].x - g[1].x, g[1].y - c[1].y};
    }
};

TEST_F(Layout, GridFillsRowsFromTheStartCornerAndSkipsInactiveChildren) {
    GameObject& grid = Rect("Grid", root, {}, {330, 400});
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.cellSize = {100, 50};
    layout.spacing = {10, 5};
    layout.padding = {5, 0, 10, 0};
    GameObject* cells[6];
    for (int i = 0; i < 6; ++i) cells[i] = &Rect(std::to_string(i).c_str(), grid, {}, {1, 1});
    cells[2]->SetActive(false);
    // Three columns fit: 5 + 3 * 100 + 2 * 10 = 325 of 330. Cell 3 takes the slot the hidden cell
    // 2 would have had, and the second row starts at 10 + 50 + 5 = 65.
    Events().RefreshLayout();
    struct Case {
        int cell;
        Vector2 corner;
    } flexible[] = {{0, {5, 10}}, {1, {115, 10}}, {3, {225, 10}}, {4, {5, 65}}, {5, {115, 65}}};
    for (const Case& c : flexible) {
        Vector2 at = Corner(grid, *cells[c.cell]);
        EXPECT_NEAR(at.x, c.corner.x, 1e-3) << c.cell;
        EXPECT_NEAR(at.y, c.corner.y, 1e-3) << c.cell;
        // The children were made 1 x 1, so this size comes from the group.
        EXPECT_EQ(cells[c.cell]->GetComponent<RectTransform>()->size(), Vector2(100, 50));
    }
    layout.constraint = GridConstraint::FixedColumnCount;
    layout.constraintCount = 2;
    layout.startCorner = GridCorner::UpperRight;
    layout.childAlignment = TextAnchor::UpperRight;
    layout.padding = {};
    Events().RefreshLayout();
    // Two columns of 210 aligned right in 330: they start at 120; the first cell is the right one.
    EXPECT_NEAR(Corner(grid, *cells[0]).x, 230, 1e-3);
    EXPECT_NEAR(Corner(grid, *cells[1]).x, 120, 1e-3);
    // Five active cells in two columns need three rows; the last starts at 2 * (50 + 5) = 110, and
    // the whole grid is 3 * 50 + 2 * 5 = 160 high.
    EXPECT_NEAR(Corner(grid, *cells[5]).y, 110, 1e-3);
    EXPECT_EQ(layout.PreferredSize(), Vector2(210, 160));
}

TEST_F(Layout, VerticalListGrowsItsContentForScrolling) {
    GameObject& content = Rect("Content", root, {}, {300, 10});
    auto& list = content.AddComponent<VerticalLayoutGroup>();
    list.spacing = 4;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    GameObject& a = Rect("A", content, {}, {50, 20});
    GameObject& b = Rect("B", content, {}, {50, 30});
    Events().RefreshLayout();
    // The height is 20 + 4 + 30 = 54, while the width has no fitting set and stays at 300.
    EXPECT_EQ(content.GetComponent<RectTransform>()->size(), Vector2(300, 54));
    EXPECT_EQ(Corner(content, a), Vector2(0, 0));
    EXPECT_EQ(Corner(content, b), Vector2(0, 24));
    // The list stretches its children to its own width by default, which is why B is no longer 50
    // wide.
    EXPECT_EQ(b.GetComponent<RectTransform>()->size().x, 300);
}

TEST_F(Layout, AnchoredPositionTracksParentResizesAndDirectMoves) {
    GameObject& panel = Rect("Panel", root, {}, {400, 200});
    GameObject& corner = Rect("Corner", panel, {10, -10}, {20, 20});
    auto* r = corner.GetComponent<RectTransform>();
    r->anchorMin({0, 1});  // pinned to the parent's top-left
    r->anchorMax({0, 1});
    r->anchoredPosition({10, -10});
    // The parent's top-left corner is at (-200, 100) from its centre, and the offset of (10, -10)
    // leads to (-190, 90).
    EXPECT_EQ(corner.transform().localPosition(), Vector3(-190, 90, 0));
    panel.GetComponent<RectTransform>()->sizeDelta({600, 300});
    Events().RefreshLayout();
    EXPECT_EQ(corner.transform().localPosition(), Vector3(-290, 140, 0));
    // Writing the transform directly must flow back into the anchored position: from the corner at
    // (-300, 150) to (-280, 130) is (20, -20).
    corner.transform().localPosition({-280, 130, 5});
    EXPECT_EQ(r->anchoredPosition(), Vector2(20, -20));
    EXPECT_EQ(corner.transform().localPosition().z, 5);
}

// A layout pass settles only what changed since the last one: each change below, made after a pass,
// must reach the probe's plain transform (read without syncing) at the next pass.
TEST_F(Layout, EveryChangeAfterAPassIsLaidOutByTheNext) {
    struct Scene {
        RectTransform* panel;  // 400 x 200 at the canvas centre
        GameObject* probe;     // 20 x 20, 10 px inside the panel's top-left corner: (-190, 90)
        GameObject* other;     // 100 x 100, 300 px left of the panel
    };
    auto pass = [this] { Events().RefreshLayout(); };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        Vector3 probe;
    } cases[] = {
        {"the parent's size",
         [](Scene& s) {
             s.panel->sizeDelta({600, 300});
         },
         {-290, 140, 0}},
        {"the parent's anchors",
         [](Scene& s) {
             s.panel->anchorMin({0, 0});
             s.panel->anchorMax({1, 1});
             s.panel->sizeDelta({-440, -520});  // 840 x 200 on the canvas
         },
         {-410, 90, 0}},
        {"the screen under a stretched parent",
         [&](Scene& s) {
             s.panel->anchorMin({0, 0});
             s.panel->anchorMax({1, 1});
             s.panel->sizeDelta({-880, -520});  // still 400 x 200
             // Settles the stretched anchors first, so the screen size is the only change left for
             // the pass under test.
             pass();
             world.Get<Screen>() = {1600, 900};  // 720 x 380
         },
         {-350, 180, 0}},
        {"the probe's anchors",
         [](Scene& s) {
             // The offset of (10, -10) is kept and now counts from the top-right corner at (200,
             // 100), giving (210, 90).
             s.probe->GetComponent<RectTransform>()->anchorMin({1, 1});
             s.probe->GetComponent<RectTransform>()->anchorMax({1, 1});
         },
         {210, 90, 0}},
        {"the probe's pivot across stretched anchors",
         [&](Scene& s) {
             s.probe->GetComponent<RectTransform>()->anchorMax({1, 1});
             pass();
             // Between stretched anchors the reference point follows the pivot, so it moves from
             // the middle of the parent's top edge at x = 0 to the right end at x = 200, and the
             // offset adds 10.
             s.probe->GetComponent<RectTransform>()->pivot({1, 0.5f});
         },
         {210, 90, 0}},
        {"the parent's size while the probe was inactive",
         [&](Scene& s) {
             s.probe->SetActive(false);
             pass();
             s.panel->sizeDelta({600, 300});
             // This pass settles the new size without the probe, so the probe has to catch up once
             // it is active again, though nothing else changes then.
             pass();
             s.probe->SetActive(true);
         },
         {-290, 140, 0}},
        {"the probe's parent",
         [](Scene& s) { s.probe->transform().SetParent(&s.other->transform(), false); },
         {-40, 40, 0}},
        {"the text a fitted parent holds",
         [&](Scene& s) {
             auto& text = s.panel->gameObject().AddComponent<Text>();
             text.fontSize = 20;
             text.text = "ab";
             auto& fitter = s.panel->gameObject().AddComponent<ContentSizeFitter>();
             fitter.horizontalFit = fitter.verticalFit = FitMode::PreferredSize;
             pass();
             // The parent becomes 40 x 20 with its corner at (-20, 10), and the offset of (10,
             // -10) puts the probe at (-10, 0).
             text.text = "abcd";  // 40 x 20
         },
         {-10, 0, 0}},
        {"a sibling above in a list hidden",
         [&](Scene& s) {
             // With width control on, the list would stretch the probe across the panel and its
             // centre would no longer be at x = -190.
             s.panel->gameObject().AddComponent<VerticalLayoutGroup>().childControlWidth = false;
             s.other->transform().SetParent(&s.panel->transform(), false);
             s.other->transform().SetSiblingIndex(0);
             // Puts the probe below the 100 px tall sibling, at y = -10. The expected result
             // equals the starting position, so without this step the case would pass even if
             // nothing were laid out again.
             pass();
             s.other->SetActive(false);
         },
         {-190, 90, 0}},
        {"the order of a list",
         [&](Scene& s) {
             s.panel->gameObject().AddComponent<VerticalLayoutGroup>().childControlWidth = false;
             s.other->transform().SetParent(&s.panel->transform(), false);
             // The probe is still first here, at y = 90; moving it below the other takes it 100
             // down to -10.
             pass();
             s.probe->transform().SetSiblingIndex(1);  // below the 100 px tall other
         },
         {-190, -10, 0}},
    };
    for (const Case& c : cases) {
        // One of the cases changes the screen, so each starts again from the size its numbers
        // assume.
        world.Get<Screen>() = {1280, 720};
        GameObject& panel = Rect("Panel", root, {}, {400, 200});
        GameObject& probe = Rect("Probe", panel, {}, {20, 20});
        auto* r = probe.GetComponent<RectTransform>();
        r->anchorMin({0, 1});
        r->anchorMax({0, 1});
        r->anchoredPosition({10, -10});
        GameObject& other = Rect("Other", root, {-300, 0}, {100, 100});
        pass();
        // A wrong start would make the comparison after the change meaningless, so the test stops
        // here.
        ASSERT_EQ(probe.transform().localPosition(), Vector3(-190, 90, 0)) << c.name;
        Scene scene{panel.GetComponent<RectTransform>(), &probe, &other};
        c.change(scene);
        pass();
        EXPECT_EQ(probe.transform().localPosition(), c.probe) << c.name;
        // The objects of a finished case stay in the world, so they are switched off to keep them
        // out of later passes.
        panel.SetActive(false);
        other.SetActive(false);
    }
}

}  // namespace
