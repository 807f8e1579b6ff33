// The capture point's rules: who counts as present, the bar steps and the hand-over, the score once
// a second, and the master's own echo undoing the steps taken while it travelled.
#include <gtest/gtest.h>

#include <vector>

#include "src/modes/CapturePointStep.h"

namespace {

using namespace game;
using S = CapturePointState;
constexpr auto None = EOccupationTeam::None;
constexpr auto Red = EOccupationTeam::Red;
constexpr auto Blue = EOccupationTeam::Blue;

TEST(ModesCapturePoint, OnlyLivingPlayersOfATeamArePresent) {
    struct Case {
        const char* What;
        std::vector<CaptureCandidate> Near;
        bool Red;
        bool Blue;
    };
    const std::vector<Case> cases = {
        {"nobody", {}, false, false},
        {"a dead red player", {{true, true, ETeam::Red}}, false, false},
        {"a blue monster or pet", {{false, false, ETeam::Blue}}, false, false},
        {"a player without a team", {{false, true, ETeam::None}}, false, false},
        {"a red player beside a dead blue one",
         {{false, true, ETeam::Red}, {true, true, ETeam::Blue}},
         true,
         false},
        {"both teams", {{false, true, ETeam::Blue}, {false, true, ETeam::Red}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        CapturePresence p = CapturePointStep::Presence(c.Near);
        EXPECT_EQ(p.Red, c.Red);
        EXPECT_EQ(p.Blue, c.Blue);
    }
}

TEST(ModesCapturePoint, ATickMovesTheBarsOfTheTeamAloneThere) {
    struct Case {
        const char* What;
        S Before;
        CapturePresence Present;
        S After;
    };
    const CapturePresence red{true, false}, blue{false, true}, both{true, true}, neither{};
    const std::vector<Case> cases = {
        {"red fills its bar", {None, 0, 0, 4, 0}, red, {None, 0, 0, 6, 0}},
        {"a full red bar takes the point", {None, 0, 0, 10, 0}, red, {Red, 0, 0, 10, 0}},
        {"red first empties blue's bar", {Blue, 3, 7, 0, 10}, red, {Blue, 3, 7, 0, 8}},
        {"an emptied bar is set to 0 and red starts its own", {Blue, 3, 7, 0, 0}, red, {Blue, 3, 7, 2, 0}},
        {"blue empties red's bar", {Red, 5, 0, 2, 0}, blue, {Red, 5, 0, 0, 0}},
        {"blue takes the point from red", {Red, 5, 0, 0, 10}, blue, {Blue, 5, 0, 0, 10}},
        {"a contest freezes both bars", {Red, 5, 0, 6, 0}, both, {Red, 5, 0, 6, 0}},
        {"nobody: nothing moves, the holder stays", {Red, 5, 0, 0, 0}, neither, {Red, 5, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(CapturePointStep::Tick(c.Before, c.Present), c.After);
    }
}

TEST(ModesCapturePoint, TheHolderScoresOnceASecond) {
    EXPECT_EQ(CapturePointStep::Second({Red, 4, 9, 10, 0}), (S{Red, 5, 9, 10, 0}));
    EXPECT_EQ(CapturePointStep::Second({Blue, 4, 9, 0, 2}), (S{Blue, 4, 10, 0, 2}));
    EXPECT_EQ(CapturePointStep::Second({None, 4, 9, 6, 0}), (S{None, 4, 9, 6, 0}));
    EXPECT_EQ(CapturePointStep::Second({Red, 2147483647, 0, 0, 0}).RedProgress, 2147483647);
    S state{Red, 0, 0, 10, 0};
    for (int second = 0; second < 100; ++second) state = CapturePointStep::Second(state);
    EXPECT_EQ(state.RedProgress, 100);
}

// Ticks of 0.2 s from an empty point with a red player alone there; returns the tick (1-based) at
// which red holds the point. Every fifth tick, starting with the first, is followed by the
// once-a-second send; with `echoAfter` ticks of travel its echo then replaces the master's state.
int TicksToCapture(CapturePresence present, S start, int echoAfter, EOccupationTeam team) {
    S state = start;
    std::vector<std::pair<int, S>> inFlight;
    for (int tick = 1; tick <= 40; ++tick) {
        state = CapturePointStep::Tick(state, present);
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            if (it->first == tick) {
                state = it->second;
                it = inFlight.erase(it);
            } else {
                ++it;
            }
        }
        if (state.OccupationTeamType == team) return tick;
        if ((tick - 1) % 5 == 0) {
            state = CapturePointStep::Second(state);
            if (echoAfter > 0) inFlight.push_back({tick + echoAfter, state});
        }
    }
    return -1;
}

TEST(ModesCapturePoint, CaptureTimesAndTheMastersOwnEcho) {
    const CapturePresence red{true, false}, blue{false, true};
    // Without an echo in the way: six ticks from empty, eleven against a full enemy bar.
    EXPECT_EQ(TicksToCapture(red, {}, 0, Red), 6);
    EXPECT_EQ(TicksToCapture(blue, {Red, 0, 0, 10, 0}, 0, Blue), 11);
    // The echo of the send after tick 1 lands after tick 2, undoing it; the one after tick 6 lands
    // after tick 7, undoing the capture of that tick: each adds one tick.
    EXPECT_EQ(TicksToCapture(red, {}, 1, Red), 8);
}

TEST(ModesCapturePoint, ProgressCarriesAHolderOrNothing) {
    EXPECT_EQ(CapturePointStep::FromProgress(2, 7, 9, 0, 4), (S{Blue, 7, 9, 0, 4}));
    EXPECT_EQ(CapturePointStep::FromProgress(0, 0, 0, 0, 0), S{});
    EXPECT_EQ(CapturePointStep::FromProgress(3, 7, 9, 0, 4), std::nullopt);
}

}  // namespace
