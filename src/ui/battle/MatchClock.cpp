/*
 * Computes one second of the match clock and returns what should happen, without touching a window
 * or the network. Step leaves early without a scene, a time limit or a level. Otherwise it fills
 * the time, beeps, warm-up and mode text on every client, and only the host goes on to EndTest,
 * which picks the winner and moves the crystal countdown. Outcome translates a closing call into a
 * win or a loss for the local team.
 */
#include "src/ui/battle/MatchClock.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace game {
namespace {

// The master's end test of the mode; fills Close, the crystal countdown and its send.
void EndTest(const MatchClockInput& in, std::int64_t remaining, MatchClockStep& step) {
    switch (in.Mode) {
        case EMatchMode::Turbulence:
        case EMatchMode::PvE:
            if (remaining <= 0) step.Close = ETeam::None;
            break;
        case EMatchMode::Bounty:
            // The sums are bounty paid out: the side that paid out less collected more; a tie is Red's.
            if (remaining <= 0) step.Close = in.BlueSum < in.RedSum ? ETeam::Blue : ETeam::Red;
            break;
        case EMatchMode::Crystal:
            // With both teams below 10 the countdown goes back to 15, so a team that falls under
            // the goal cancels a running count.
            if (in.RedSum < MatchClock::kCrystalGoal && in.BlueSum < MatchClock::kCrystalGoal) {
                step.CrystalTime = MatchClock::kCrystalCountdown;
            } else {
                // From 15, the fifteenth step in a row with a team at the goal reaches 0 and
                // closes the match; equal sums go to Red.
                step.CrystalTime = in.CrystalTime - 1;
                if (step.CrystalTime <= 0) step.Close = in.RedSum >= in.BlueSum ? ETeam::Red : ETeam::Blue;
            }
            step.SendCrystalTime = step.CrystalTime;
            break;
        case EMatchMode::Carry:
            if (!in.HasCapturePoint) break;
            // Red is tested first, so it wins if both sides stand at 100.
            if (in.RedProgress >= MatchClock::kCaptureGoal)
                step.Close = ETeam::Red;
            else if (in.BlueProgress >= MatchClock::kCaptureGoal)
                step.Close = ETeam::Blue;
            break;
        case EMatchMode::Other:
            break;
    }
}

}  // namespace

std::string MatchClock::ClockText(std::int32_t seconds) {
    // Whole hours drop out: 3725 seconds are 62 minutes and 5 seconds, which reads "02 : 05".
    return fmt::format("{0:02d} : {1:02d}", (seconds / 60) % 60, seconds % 60);
}

MatchClockStep MatchClock::Step(const MatchClockInput& in) {
    MatchClockStep step;
    // Carried over first, so an early return, another mode or a client that is not the host leaves
    // the countdown unchanged.
    step.CrystalTime = in.CrystalTime;
    if (!in.HasScene || in.LimitTime < 1 || !in.HasLevel) return step;
    step.Runs = true;
    // In 64 bits: the level time comes from a wrapping server clock and may be anything.
    const std::int64_t remaining = std::int64_t{in.LimitTime} - in.LevelTime;
    step.Shown = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(remaining, 0, std::numeric_limits<std::int32_t>::max()));
    // Shown is never negative here, so this covers 10 down to 0.
    if (step.Shown <= kBeepFrom) ++step.Beeps;

    step.WarmUp = in.LevelTime >= 0 && in.LevelTime <= kWarmUp;
    // At level time 12 the count is 8; it starts at 10 and reaches 0 at level time 20, the last
    // second of the warm-up.
    if (step.WarmUp && kWarmUp - in.LevelTime <= kBeepFrom) step.GoalLeftTime = kWarmUp - in.LevelTime;

    switch (in.Mode) {
        case EMatchMode::Turbulence:
        case EMatchMode::Bounty:
        case EMatchMode::PvE:
            step.TimeText = ClockText(step.Shown);
            break;
        case EMatchMode::Crystal:
            // An empty text, not none, so that the last number is wiped when the countdown is at
            // rest.
            step.TimeText = "";
            // 15 is the resting value and draws nothing; 14 down to 1 are drawn. This is the value
            // before EndTest lowers it, and its beep adds to a closing one, so a step can ask for
            // two.
            if (in.CrystalTime >= 1 && in.CrystalTime <= kCrystalCountdown - 1) {
                step.TimeText = std::to_string(in.CrystalTime);
                ++step.Beeps;
            }
            break;
        case EMatchMode::Carry:
        case EMatchMode::Other:
            break;
    }

    if (in.IsHost) EndTest(in, remaining, step);
    return step;
}

EMatchOutcome MatchClock::Outcome(bool hasLevel, bool fromMaster, std::uint8_t team, ETeam localTeam) {
    if (!hasLevel || !fromMaster) return EMatchOutcome::Nothing;
    switch (static_cast<ETeam>(team)) {
        case ETeam::Red:
        case ETeam::Blue:
            return static_cast<ETeam>(team) == localTeam ? EMatchOutcome::Win : EMatchOutcome::Lose;
        case ETeam::None:
            return EMatchOutcome::Lose;
        default:
            return EMatchOutcome::Nothing;
    }
}

}  // namespace game
