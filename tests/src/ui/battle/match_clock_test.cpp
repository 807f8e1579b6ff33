// The HUD's once-a-second match clock: texts, beeps, warm-up, the crystal countdown, each mode's end
// rule on the master client, and what "RPCClose" means on each client.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/ui/battle/MatchClock.h"

namespace {

using namespace game;

// The time left is limit minus levelTime, so 300 and 235 leave 65 s. The client is the master
// unless told otherwise, because only the master's steps close the match or send the crystal time.
MatchClockInput Running(EMatchMode mode, std::int32_t limit, std::int32_t levelTime, bool host = true) {
    MatchClockInput in;
    in.HasScene = true;
    in.HasLevel = true;
    in.LimitTime = limit;
    in.LevelTime = levelTime;
    in.Mode = mode;
    in.IsHost = host;
    return in;
}

// Takes the input by value and returns the changed copy, so it can be wrapped around Running. The
// default of 15 is the countdown's rest value, which a running countdown leaves as soon as a side
// holds 10.
MatchClockInput WithSums(MatchClockInput in, std::int32_t red, std::int32_t blue,
                         std::int32_t crystalTime = 15) {
    in.RedSum = red;
    in.BlueSum = blue;
    in.CrystalTime = crystalTime;
    return in;
}

// Marks the capture point as present. A Carry input that skips this helper stands for a level
// without one, where the step still runs but closes nothing.
MatchClockInput WithPoint(MatchClockInput in, std::int32_t red, std::int32_t blue) {
    in.HasCapturePoint = true;
    in.RedProgress = red;
    in.BlueProgress = blue;
    return in;
}

TEST(UiBattleMatchClock, EachModesStep) {
    // An empty Text means the step gives no text, while "" is a text that blanks the clock. In the
    // same way an empty Close means the match goes on, while ETeam::None closes it without a
    // winning team.
    struct Case {
        const char* What;
        MatchClockInput In;
        bool Runs;
        int Beeps;
        std::optional<std::string> Text;
        std::optional<ETeam> Close;
        std::optional<std::int32_t> SendCrystalTime;
    };
    // The rows sit on the edges of each rule. A limit of 4000 s is 1 h 6 min 40 s, and the hour is
    // dropped to give "06 : 40". Bounty closes at 300 and at 301 but not at 299. In Crystal the
    // text shows the value that came in while the step works out the next: 15 shows nothing and
    // sends 14, and 1 shows "1", sends 0 and closes.
    const std::vector<Case> cases = {
        {"no time limit: nothing in any mode", Running(EMatchMode::Turbulence, 0, 400), false, 0, {}, {}, {}},
        {"no level object",
         [] {
             // 400 s is well past the limit of 300, so this input would close the match if the
             // missing level did not stop the step first.
             auto in = Running(EMatchMode::Bounty, 300, 400);
             in.HasLevel = false;
             return in;
         }(),
         false,
         0,
         {},
         {},
         {}},
        {"no scene row",
         [] {
             // Past the limit as well, so the missing scene row is the only thing that keeps the
             // step from running.
             auto in = Running(EMatchMode::Bounty, 300, 400);
             in.HasScene = false;
             return in;
         }(),
         false,
         0,
         {},
         {},
         {}},
        {"free-for-all with 65 s left",
         Running(EMatchMode::Turbulence, 300, 235),
         true,
         0,
         "01 : 05",
         {},
         {}},
        {"beeps from 10 s left", Running(EMatchMode::Turbulence, 300, 290), true, 1, "00 : 10", {}, {}},
        {"11 s left: silent", Running(EMatchMode::PvE, 300, 289), true, 0, "00 : 11", {}, {}},
        {"free-for-all time up",
         Running(EMatchMode::Turbulence, 300, 300),
         true,
         1,
         "00 : 00",
         ETeam::None,
         {}},
        {"past time up shows zero", Running(EMatchMode::PvE, 300, 420), true, 1, "00 : 00", ETeam::None, {}},
        {"a client that is not the master only shows",
         Running(EMatchMode::Turbulence, 300, 300, false),
         true,
         1,
         "00 : 00",
         {},
         {}},
        {"minutes within the hour", Running(EMatchMode::Bounty, 4000, 0), true, 0, "06 : 40", {}, {}},
        {"bounty time up, equal payouts: Red",
         WithSums(Running(EMatchMode::Bounty, 300, 300), 7, 7),
         true,
         1,
         "00 : 00",
         ETeam::Red,
         {}},
        {"bounty time up, Red paid out more: Blue",
         WithSums(Running(EMatchMode::Bounty, 300, 301), 9, 4),
         true,
         1,
         "00 : 00",
         ETeam::Blue,
         {}},
        {"bounty before time up",
         WithSums(Running(EMatchMode::Bounty, 300, 299), 9, 4),
         true,
         1,
         "00 : 01",
         {},
         {}},
        {"crystal at rest", WithSums(Running(EMatchMode::Crystal, 300, 100), 9, 3), true, 0, "", {}, 15},
        {"crystal countdown starts: still empty",
         WithSums(Running(EMatchMode::Crystal, 300, 100), 10, 3, 15),
         true,
         0,
         "",
         {},
         14},
        {"crystal countdown ends, Blue holds more",
         WithSums(Running(EMatchMode::Crystal, 300, 100), 10, 12, 1), true, 1, "1", ETeam::Blue, 0},
        {"crystal countdown ends on a tie: Red", WithSums(Running(EMatchMode::Crystal, 300, 100), 12, 12, 1),
         true, 1, "1", ETeam::Red, 0},
        {"crystal back below 10 rests at 15",
         WithSums(Running(EMatchMode::Crystal, 300, 100), 9, 9, 5),
         true,
         1,
         "5",
         {},
         15},
        {"crystal has no clock but closing beeps",
         WithSums(Running(EMatchMode::Crystal, 300, 295), 0, 0, 15),
         true,
         1,
         "",
         {},
         15},
        {"crystal on another client shows what it got",
         WithSums(Running(EMatchMode::Crystal, 300, 100, false), 12, 0, 7),
         true,
         1,
         "7",
         {},
         {}},
        {"carry, both at 100: Red",
         WithPoint(Running(EMatchMode::Carry, 300, 100), 100, 100),
         true,
         0,
         {},
         ETeam::Red,
         {}},
        {"carry, Blue at 100",
         WithPoint(Running(EMatchMode::Carry, 300, 100), 99, 100),
         true,
         0,
         {},
         ETeam::Blue,
         {}},
        {"carry, neither", WithPoint(Running(EMatchMode::Carry, 300, 100), 99, 42), true, 0, {}, {}, {}},
        {"carry does not end by time",
         WithPoint(Running(EMatchMode::Carry, 300, 500), 0, 0),
         true,
         1,
         {},
         {},
         {}},
        {"carry without a capture point", Running(EMatchMode::Carry, 300, 100), true, 0, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        MatchClockStep step = MatchClock::Step(c.In);
        EXPECT_EQ(step.Runs, c.Runs);
        EXPECT_EQ(step.Beeps, c.Beeps);
        EXPECT_EQ(step.TimeText, c.Text);
        EXPECT_EQ(step.Close, c.Close);
        EXPECT_EQ(step.SendCrystalTime, c.SendCrystalTime);
        // Only the master's Crystal steps send a countdown. For them the value kept by the step
        // must equal the value sent, or the master would drift away from the other clients.
        if (c.SendCrystalTime) {
            EXPECT_EQ(step.CrystalTime, *c.SendCrystalTime);
        }
    }
}

TEST(UiBattleMatchClock, WarmUpHoldsThePlayersForTwentySeconds) {
    struct Case {
        std::int32_t LevelTime;
        bool WarmUp;
        std::optional<std::int32_t> Goal;
    };
    // The goal is 20 minus the level time and appears only from second 10 on: 10 gives 10, 15
    // gives 5, 20 gives 0. Both ends of the range 0 to 20 still count as warm-up, while -1 and 21
    // lie just outside it.
    const std::vector<Case> cases = {{-1, false, {}}, {0, true, {}}, {9, true, {}},  {10, true, 10},
                                     {15, true, 5},   {20, true, 0}, {21, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LevelTime);
        // Run as a client that is not the master, because the warm-up has to hold the players on
        // each client and not just where the match is decided.
        MatchClockStep step = MatchClock::Step(Running(EMatchMode::Bounty, 300, c.LevelTime, false));
        EXPECT_EQ(step.WarmUp, c.WarmUp);
        EXPECT_EQ(step.GoalLeftTime, c.Goal);
    }
    // Second 15 lies inside the warm-up, so it is the missing time limit that turns it off.
    EXPECT_FALSE(MatchClock::Step(Running(EMatchMode::Bounty, 0, 15)).WarmUp);
}

TEST(UiBattleMatchClock, CrystalCountdownClosesFourteenSecondsAfterTheGoal) {
    // Starts from a countdown of 0 with neither side at 10. The step has to bring it to the rest
    // value and not read the 0 as a countdown that has run out.
    MatchClockInput in = WithSums(Running(EMatchMode::Crystal, 300, 30), 0, 4, 0);
    MatchClockStep first = MatchClock::Step(in);  // the HUD's first step sets the rest value
    EXPECT_EQ(first.CrystalTime, 15);
    // The countdown reaches each step through its input, so the test carries the result of one
    // step into the next.
    in.CrystalTime = first.CrystalTime;
    in.RedSum = 10;
    std::vector<std::string> shown;
    int seconds = 0;
    // The bound of 30 ends the loop if no step ever closes the match; the check on seconds then
    // fails instead of the test hanging.
    for (; seconds < 30; ++seconds) {
        MatchClockStep step = MatchClock::Step(in);
        shown.push_back(*step.TimeText);
        in.CrystalTime = step.CrystalTime;
        if (step.Close) {
            EXPECT_EQ(*step.Close, ETeam::Red);
            break;
        }
    }
    // Step 0 takes in 15 and gives 14, and step 14 takes in 1, gives 0 and closes. The break skips
    // the increment, so seconds stays at 14 although 15 steps ran and 15 texts were collected, the
    // first of them empty.
    EXPECT_EQ(seconds, 14);
    std::vector<std::string> expected = {""};
    for (int n = 14; n >= 1; --n) expected.push_back(std::to_string(n));
    EXPECT_EQ(shown, expected);
}

TEST(UiBattleMatchClock, CloseTurnsTheWinningTeamIntoEachClientsOutcome) {
    // Team is the raw byte as the call carries it, so that values outside the enum can be tried
    // too.
    struct Case {
        const char* What;
        bool HasLevel;
        bool FromMaster;
        std::uint8_t Team;
        ETeam Local;
        EMatchOutcome Out;
    };
    // 1 stands for Red and 2 for Blue. A 0 is a valid close without a winner and loses even on a
    // client whose own team is None, so two missing teams do not count as a match. A byte of 3, a
    // missing level or a sender other than the master gives Nothing, and the client's match goes
    // on.
    const std::vector<Case> cases = {
        {"Blue wins on a Red client", true, true, 2, ETeam::Red, EMatchOutcome::Lose},
        {"Blue wins on a Blue client", true, true, 2, ETeam::Blue, EMatchOutcome::Win},
        {"Red wins on a Red client", true, true, 1, ETeam::Red, EMatchOutcome::Win},
        {"Red wins on a client without a team", true, true, 1, ETeam::None, EMatchOutcome::Lose},
        {"time up without a team loses", true, true, 0, ETeam::None, EMatchOutcome::Lose},
        {"no team byte", true, true, 3, ETeam::Red, EMatchOutcome::Nothing},
        {"no level", false, true, 1, ETeam::Red, EMatchOutcome::Nothing},
        {"not from the master", true, false, 1, ETeam::Red, EMatchOutcome::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(MatchClock::Outcome(c.HasLevel, c.FromMaster, c.Team, c.Local), c.Out);
    }
}

}  // namespace
