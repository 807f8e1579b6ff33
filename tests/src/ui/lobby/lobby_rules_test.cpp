// [ui][lobby] The lobby's formulas: the level clock, the ranked mode's opening hours, the waiting
// line, other players' texts, and the generated password.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/RichText.h"
#include "src/modes/LevelClock.h"
#include "src/ui/framework/PlayerText.h"
#include "src/ui/lobby/MatchWnd.h"
#include "src/ui/lobby/RankedHours.h"
#include "src/ui/lobby/RememberedLogin.h"

namespace {

using namespace game;

struct ClockCase {
    bool inGame;
    std::uint32_t stamp;
    std::int32_t start;
    float local;
    int expected;
};

TEST(LevelClock, ReadsTheRoomClockInAMatchAndTheLocalClockElsewhere) {
    const ClockCase cases[] = {
        {true, 11999, 10000, 0, 1},
        {true, 12000, 10000, 0, 2},
        {true, 12000, 10000, 500.7f, 2},  // the local clock plays no part in a match
        {true, 9001, 10000, -1, 0},       // a start a little ahead of this client truncates toward zero
        {true, 7000, 10000, 0, -3},
        // The stamp wrapped since the start: the difference is taken in 32 bits, as every peer does.
        {true, 1500, static_cast<std::int32_t>(0xFFFFFC18u), 0, 2},
        {true, 0x80000010u, 0x7FFFFFF0, 0, 0},
        {false, 12000, 10000, 42.9f, 42},
        {false, 0, 0, 0.99f, 0},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(LevelClock::LevelTime(c.inGame, c.stamp, c.start, c.local), c.expected)
            << c.stamp << " - " << c.start << " local " << c.local;
}

TEST(RankedHours, OpensBetweenStartAndStopBothIncluded) {
    const int start = *RankedHours::TimeOfDay("12:00:00");
    const int stop = *RankedHours::TimeOfDay("14:00");
    struct Case {
        const char* now;
        bool open;
        const char* line;
    } cases[] = {
        {"10:30", false, "距离开启 1小时30分钟"},
        {"11:59:59", false, "距离开启 0小时0分钟"},
        {"12:00", true, ""},
        {"14:00", true, ""},
        {"14:00:01", false, "距离开启 21小时59分钟"},
        {"20:00", false, "距离开启 16小时0分钟"},
    };
    for (const Case& c : cases) {
        RankedHours::State state = RankedHours::At(*RankedHours::TimeOfDay(c.now), start, stop);
        EXPECT_EQ(state.Open, c.open) << c.now;
        if (!c.open) EXPECT_EQ(RankedHours::ClosedLine(state.Minutes), c.line) << c.now;
    }
    for (const char* bad : {"", "12", "24:00", "12:60", "ab:cd", "12:00:00:00", "-1:00"})
        EXPECT_FALSE(RankedHours::TimeOfDay(bad)) << bad;
}

TEST(MatchWnd, WaitingLineWrapsMinutesAtAnHour) {
    EXPECT_EQ(MatchWnd::WaitingLine(3725, 1, 2), "正在匹配...<color=#FF0000FF>02 : 05</color> (1/2)");
    EXPECT_EQ(MatchWnd::WaitingLine(7, 2, 6), "正在匹配...<color=#FF0000FF>00 : 07</color> (2/6)");
}

// What the renderer makes of the escaped text: the characters typed, without their markup's effect.
std::string Shown(const std::string& text) {
    return engine::RichText::Parse(PlayerText::Escape(text), 20, engine::Color::White(), nullptr).plainText;
}

TEST(PlayerText, OtherPlayersMarkupIsShownAsTypedButEmojiStay) {
    const std::string zw = "\xE2\x80\x8B";
    EXPECT_EQ(PlayerText::Escape("plain 名字 a<b"), "plain 名字 a<b");
    EXPECT_EQ(Shown("<color=#FF0000>boss</color>"), "<" + zw + "color=#FF0000>boss<" + zw + "/color>");
    EXPECT_EQ(Shown("<size=200>big"), "<" + zw + "size=200>big");
    EXPECT_EQ(Shown("<<b>x"), "<" + zw + "<" + zw + "b>x");
    EXPECT_EQ(PlayerText::Escape("hi <style=Smile></style>"), "hi <style=Smile></style>");
    EXPECT_EQ(PlayerText::Escape("<style=<b>>"), "<" + zw + "style=<" + zw + "b>>");
    EXPECT_EQ(PlayerText::Escape("<link=x>a</link>"), "<" + zw + "link=x>a<" + zw + "/link>");
}

TEST(RememberedLogin, NewPasswordsAreLongAndDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string password = RememberedLogin::NewPassword();
        EXPECT_EQ(password.size(), 20u);
        for (char ch : password) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << password;
        seen.insert(password);
    }
    EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
