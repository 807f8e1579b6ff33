// [ui][battle] A kill or a streak seen on one client appears on every client of the room: the feed's
// lines for 3.5 s each, the banners one after another for 4.5 s each.
#include <gtest/gtest.h>

#include "tests/src/ui/battle/BattleRoom.h"

#include "engine/ui/Text.h"
#include "src/modes/OnlineTeamBountyLevel.h"
#include "src/ui/battle/FightContinuousKillerWnd.h"
#include "src/ui/battle/FightKillerWnd.h"
#include "src/units/KillFeedHooks.h"

namespace {

using namespace tumbleroo::test;
using game::ETeam;

class KillFeedRoom : public ::testing::Test {
protected:
    KillFeedRoom() : room(2) {}
    void SetUp() override {
        ASSERT_TRUE(room.Join({ETeam::Red, ETeam::Blue}));
        game::LevelSetup row;
        row.ID = 5001;
        row.Type = 5;
        room.Start<game::OnlineTeamBountyLevel, game::FightKillerWnd, game::FightContinuousKillerWnd>(row);
    }
    // The feed's lines on show, top first.
    std::vector<std::string> Lines(std::size_t i) {
        return room.In(i, [] {
            std::vector<std::string> lines;
            engine::Transform* grid =
                game::Window<game::FightKillerWnd>::Instance()->transform().Find("Root/Grid");
            for (engine::Transform* line : grid->children())
                if (line->gameObject().activeSelf() && !line->gameObject().IsDestroying())
                    lines.push_back(line->Find("TextDesc")->gameObject().GetComponent<engine::Text>()->text);
            return lines;
        });
    }
    // The banner's text, empty while it is hidden.
    std::string Banner(std::size_t i) {
        return room.In(i, [] {
            engine::Transform* text =
                game::Window<game::FightContinuousKillerWnd>::Instance()->transform().Find("Root/TextDesc");
            return text->gameObject().activeSelf() ? text->gameObject().GetComponent<engine::Text>()->text
                                                   : std::string();
        });
    }
    BattleRoom room;
};

TEST_F(KillFeedRoom, AKillLineReachesEveryClientAndGoesAfterItsTime) {
    room.In(0, [] {
        game::KillFeedHooks::Killer()({"w0", "w1"});
        game::KillFeedHooks::Killer()({game::FightKillerWnd::kAirRaid, "w0"});
    });
    room.RunSeconds(0.2);
    const std::vector<std::string> expected = {
        game::FightKillerWnd::KillerText({"w0", "w1"}),
        game::FightKillerWnd::KillerText({game::FightKillerWnd::kAirRaid, "w0"})};
    for (std::size_t i = 0; i < room.Size(); ++i) EXPECT_EQ(Lines(i), expected) << i;
    room.RunSeconds(3.0);
    EXPECT_EQ(Lines(1).size(), 2u);
    room.RunSeconds(0.5);
    for (std::size_t i = 0; i < room.Size(); ++i) EXPECT_TRUE(Lines(i).empty()) << i;
}

TEST_F(KillFeedRoom, BannersQueueInArrivalOrderOnEveryClient) {
    // Three kills in a row by w0 (the first sends no banner), then w1 ends a streak, and one more.
    room.In(0, [] {
        game::KillFeedHooks::Streak()({1, "w0", "", 2});
        game::KillFeedHooks::Streak()({1, "w0", "", 3});
    });
    room.RunSeconds(0.1);
    room.In(1, [] { game::KillFeedHooks::Streak()({2, "w1", "w0", 0}); });
    room.RunSeconds(0.1);
    room.In(0, [] {
        game::KillFeedHooks::Streak()({1, "w0", "", 1});
        game::KillFeedHooks::Streak()({1, "w0", "", 12});
    });
    const std::vector<std::string> shown = {
        game::FightContinuousKillerWnd::BannerOf({1, "w0", "", 2}).Text.value(),
        game::FightContinuousKillerWnd::BannerOf({1, "w0", "", 3}).Text.value(),
        game::FightContinuousKillerWnd::BannerOf({2, "w1", "w0", 0}).Text.value(),
        "",  // a streak of 1 holds its turn with the banner hidden
        game::FightContinuousKillerWnd::BannerOf({1, "w0", "", 12}).Text.value(),
    };
    room.RunSeconds(0.3);
    for (const std::string& banner : shown) {
        for (std::size_t i = 0; i < room.Size(); ++i) EXPECT_EQ(Banner(i), banner) << i;
        room.RunSeconds(4.5);
    }
    for (std::size_t i = 0; i < room.Size(); ++i) EXPECT_EQ(Banner(i), "") << i;
}

}  // namespace
