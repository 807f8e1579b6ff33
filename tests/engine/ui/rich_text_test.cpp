/*
 * Turns rich text markup into glyphs, links and plain text and checks the results against widths
 * worked out by hand. The first tests call RichText::Parse directly, some with the small sheet
 * that Sheet() builds. The later ones put a Text on a canvas and ask it for preferred sizes and
 * for the link under a screen point. All widths come from the font size alone, so no font file
 * takes part.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/PlayerActions.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextStyleSheet.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Crit_1 is an ordinary style with a picture one em wide, Loop opens with a tag naming itself, and
// the third has no name, so it cannot be looked up.
std::shared_ptr<TextStyleSheet> Sheet() {
    auto sheet = TextStyleSheet::FromJson(R"({"styles": [
        {"name": "Crit_1", "opening": "<color=#FF0000><size=200%>", "closing": "</size></color>", "advance": 1},
        {"name": "Loop", "opening": "<style=Loop>"},
        {"opening": "nameless"}]})");
    return sheet;
}

// At size 20 a Latin character is 10 wide and a CJK one 20. A size tag changes the em: at 50% two
// Latin characters take 2 x 5 = 10. Markup that is not accepted is measured like any text, so
// "a<unknown>b" is 11 characters, or 110.
TEST(RichTextMetric, TagsTakeNoWidthLatinIsHalfAnEmCjkAWholeOne) {
    auto sheet = Sheet();
    struct Case {
        const char* text;
        float width;
        const char* plain;
    } cases[] = {
        {"abcd", 40, "abcd"},
        {"你好", 40, "你好"},
        {"a你", 30, "a你"},
        {"<color=#FF0000>ab</color>", 20, "ab"},
        {"<b>a</b><i>b</i>", 20, "ab"},
        {"<size=40>a</size>b", 30, "ab"},
        {"<size=50%>aa</size>", 10, "aa"},
        {"<link=\"x y\">ab</link>", 20, "ab"},
        {"a<unknown>b", 110, "a<unknown>b"},  // not a tag we know: plain text
        {"<color=nonsense>a", 170, "<color=nonsense>a"},
        {"a < b", 50, "a < b"},
        {"<style=Crit_1></style>", 40, ""},            // the style's picture, one em at 200%
        {"<style=Missing>a</style>", 10, "a"},         // an unknown style draws nothing
        {"<style=Loop>a</style>", 10, "a"},            // a style naming itself does not recurse for ever
        {"\xff\xfe", 20, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // bad UTF-8 reads as replacement characters
    };
    for (const Case& c : cases) {
        RichTextLayout layout = RichText::Parse(c.text, 20, Color::White(), sheet.get());
        float width = 0;
        // No case holds a line break, so the sum of the advances is the width of the one line.
        for (const RichGlyph& g : layout.glyphs) width += g.advance;
        EXPECT_FLOAT_EQ(width, c.width) << c.text;
        EXPECT_EQ(layout.plainText, c.plain) << c.text;
    }
    EXPECT_EQ(sheet->size(), 2u);  // the nameless style was dropped
}

// Tags produce no glyphs of their own, so a, b and c are glyphs 0, 1 and 2. The null sheet is
// enough because no style tag is used.
TEST(RichTextMetric, FormattingAndLinksFollowTheTags) {
    RichTextLayout layout =
        RichText::Parse("<color=#00FF00>a<b>b</b></color><link=smile>c</link>", 10, Color::White(), nullptr);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[0].color, Color::Green());
    EXPECT_TRUE(layout.glyphs[1].bold);
    EXPECT_EQ(layout.glyphs[2].color, Color::White());
    // A glyph's link is an index into layout.links, not an id.
    EXPECT_EQ(layout.glyphs[2].link, 0);
    ASSERT_EQ(layout.links.size(), 1u);
    EXPECT_EQ(layout.links[0].id, "smile");
    EXPECT_EQ(layout.links[0].text, "c");
}

// Input that is valid JSON of the wrong shape and input that is no JSON both end in a null sheet,
// not in an exception.
TEST(RichTextMetric, StyleSheetOfAnotherShapeIsRefused) {
    World world;
    World::Scope scope(world);
    world.CaptureLog(true);
    EXPECT_EQ(TextStyleSheet::FromJson("[1, 2]"), nullptr);
    EXPECT_EQ(TextStyleSheet::FromJson("{\"styles\": 3}"), nullptr);
    EXPECT_EQ(TextStyleSheet::FromJson("not json"), nullptr);
    EXPECT_TRUE(world.LogContains("TextStyleSheet: the style sheet has no list of styles"));
}

class TextTest : public tumbleroo::test::UiFixture {};

// The width is that of the widest line, and each line is as high as its largest character. The
// fields are written directly, so the getters have to work from their current values on each call.
TEST_F(TextTest, PreferredSizeCountsLinesAndTheLargestCharacter) {
    GameObject& root = Canvas("UIRoot");
    auto& text = Rect("Label", root, {}, {300, 40}).AddComponent<Text>();
    text.fontSize = 20;
    text.text = "ab\n<size=30>cd</size>ef";
    EXPECT_FLOAT_EQ(text.preferredWidth(), 50);   // 15 + 15 + 10 + 10
    EXPECT_FLOAT_EQ(text.preferredHeight(), 50);  // 20 + 30
    text.richText = false;
    EXPECT_FLOAT_EQ(text.preferredWidth(), 200);  // the tags now count: 20 characters on line two
}

TEST_F(TextTest, LinkUnderTheTouchIsFoundByTheTextMetric) {
    GameObject& root = Canvas("UIRoot");
    // 200 x 20 at the screen centre: x 540..740, y 350..370.
    auto& text = Rect("Emoji", root, {}, {200, 20}).AddComponent<Text>();
    text.fontSize = 20;
    // From the left edge at 540 the runs are ab 540..560, cd 560..580, 你 580..600 and 好 600..620;
    // the rest of the rectangle is empty. One id is quoted and the other is not, and the quotes do
    // not become part of the id.
    text.text = "ab<link=smile>cd</link>你<link=\"cry\">好</link>";
    struct Case {
        float x;
        int link;
    } cases[] = {{545, -1}, {555, -1}, {561, 0}, {579, 0}, {590, -1}, {605, 1}, {619, 1}, {625, -1}};
    for (const Case& c : cases) EXPECT_EQ(text.FindIntersectingLink({c.x, 360}, nullptr), c.link) << c.x;
    EXPECT_EQ(text.FindIntersectingLink({565, 380}, nullptr), -1);  // above the line
    EXPECT_EQ(text.links()[1].id, "cry");

    // Centred text moves the links with it: the line is 80 wide, so it starts at 600.
    text.alignment = TextAnchor::MiddleCenter;
    // With the start at 600, cd now covers 620..640, so 625 hits link 0 and 565 lies left of the
    // text.
    EXPECT_EQ(text.FindIntersectingLink({565, 360}, nullptr), -1);
    EXPECT_EQ(text.FindIntersectingLink({625, 360}, nullptr), 0);
}

TEST_F(TextTest, StylesComeFromTheWorldSheetUnlessTheTextNamesOne) {
    GameObject& root = Canvas("UIRoot");
    auto& text = Rect("Digits", root, {}, {200, 20}).AddComponent<Text>();
    text.fontSize = 10;
    text.text = "<style=Crit_1></style>";
    EXPECT_FLOAT_EQ(text.preferredWidth(), 0);
    world.Get<TextSettings>().defaultStyleSheet = Sheet();
    EXPECT_FLOAT_EQ(text.preferredWidth(), 20);
    // The text's own sheet is empty, and the lookup does not fall back to the default sheet, so
    // the width drops from 20 (one em of 10 at 200%) to 0.
    text.styleSheet = std::make_shared<TextStyleSheet>();
    EXPECT_FLOAT_EQ(text.preferredWidth(), 0);
}

}  // namespace
