// The kill feed's lines and the kill-streak banner's rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/ui/battle/FightContinuousKillerWnd.h"
#include "src/ui/battle/FightKillerWnd.h"
#include "src/ui/battle/RemoteRecord.h"

namespace {

using namespace game;

// The killer comes first in blue and the victim second in red. The air raid takes the killer's
// place with its own red tag nested inside the blue one, so the inner colour is the one that
// shows.
TEST(UiBattleKillFeed, LinesNameBothSidesAndTheAirRaidInItsColour) {
    EXPECT_EQ(FightKillerWnd::KillerText({"Ann", "Bo"}),
              "<color=#00B7FFFF>Ann</color>    <size=120%>击杀<size=100%>   <color=#F7523FFF>Bo</color>");
    EXPECT_EQ(FightKillerWnd::KillerText({FightKillerWnd::kAirRaid, "Bo"}),
              "<color=#00B7FFFF><color=#FF0000>轰炸区</color></color>    <size=120%>击杀<size=100%>   "
              "<color=#F7523FFF>Bo</color>");
    EXPECT_EQ(FightKillerWnd::JoinText("Cy"), "<size=120%><color=#00B7FFFF>Cy</color><size=100%> 加入房间");
    // A name is shown as typed: its markup does not reach the renderer.
    const std::string forged = FightKillerWnd::KillerText({"<color=#FF0000>轰炸区</color> ", "<b>Bo"});
    // The forged name copies the air raid's coloured text. The format's own tags use other
    // colours, so a hit here could come only from the name itself, never from the line around it.
    EXPECT_EQ(forged.find("<color=#FF0000>"), std::string::npos);
    EXPECT_EQ(forged.find("<b>"), std::string::npos);
}

TEST(UiBattleKillFeed, BannerRowsByStreak) {
    // An empty Sound or Text means the banner carries none at all, which is not the same as an
    // empty string.
    struct Case {
        ContinuousKillerData Entry;
        bool Show;
        std::optional<std::string> Sound;
        std::optional<std::string> Text;
    };
    // The count matters for Type 1 alone: 0 and 1 stay hidden, 2 is the first that shows, and 9
    // and 12 share one row because the top row has no upper end. The Type 2 row shows although its
    // count is 0. A type without a row, such as 7, still gives a visible banner but with neither
    // sound nor text.
    const std::vector<Case> cases = {
        {{1, "Ann", "", 0}, false, {}, {}},
        {{1, "Ann", "", 1}, false, {}, {}},
        {{1, "Ann", "", 2},
         true,
         "KillingSpree",
         "<color=#F7523FFF>Ann</color>正在<color=#2DFD5DFF>大杀特杀</color>"},
        {{1, "Ann", "", 3},
         true,
         "Dominating",
         "<color=#F7523FFF>Ann</color>已经<color=#8C35E9FF>主宰比赛</color>"},
        {{1, "Ann", "", 6},
         true,
         "WhickedSick",
         "<color=#F7523FFF>Ann</color>已经<color=#D8066CFF>变态杀戮</color>"},
        {{1, "Ann", "", 8},
         true,
         "GodLike",
         "<color=#F7523FFF>Ann</color>已经<color=#F0B665FF>如同神一般</color>"},
        {{1, "Ann", "", 9},
         true,
         "HolyShit",
         "<color=#F7523FFF>Ann</color>已经<color=#F7523FFF>超越神的杀戮</color>，拜托谁去杀了他吧！！"},
        {{1, "Ann", "", 12},
         true,
         "HolyShit",
         "<color=#F7523FFF>Ann</color>已经<color=#F7523FFF>超越神的杀戮</color>，拜托谁去杀了他吧！！"},
        {{2, "Bo", "Ann", 0},
         true,
         "Shutdown",
         "<color=#00B7FFFF>Bo</color>    <size=120%>终结了<size=100%>   <color=#F7523FFF>Ann</color>"},
        {{7, "Bo", "Ann", 3}, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Entry.Type << "/" << c.Entry.Count);
        KillerBanner banner = FightContinuousKillerWnd::BannerOf(c.Entry);
        EXPECT_EQ(banner.Show, c.Show);
        EXPECT_EQ(banner.Sound, c.Sound);
        EXPECT_EQ(banner.Text, c.Text);
    }
}

TEST(UiBattleKillFeed, ARecordFromAPeerIsCheckedBeforeUse) {
    // The good record is made by the real encoder, so the test follows the encoding if the
    // record's fields change.
    const std::string good = engine::proto::Encode(KillerData("Ann", "Bo"));
    const engine::Variant::Bytes bytes(good.begin(), good.end());
    std::string why;
    auto read = RemoteRecord<KillerData>(engine::Variant(bytes), 64, why);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DeadName, "Bo");
    const std::vector<engine::Variant> refused = {
        engine::Variant(std::string("Ann")),                       // not a byte array
        engine::Variant(engine::Variant::Bytes{0x0a, 0x09, 'x'}),  // a name longer than its bytes
        engine::Variant(engine::Variant::Bytes(65, 0)),            // past the bound
    };
    for (const auto& argument : refused) {
        // Cleared before each call, so that a reason left by the previous refusal cannot pass for
        // this one's.
        why.clear();
        EXPECT_FALSE(RemoteRecord<KillerData>(argument, 64, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
