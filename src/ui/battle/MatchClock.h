#pragma once
// The battle HUD's once-a-second match clock as a function of its inputs: the clock text, the closing
// beeps, the 20-second warm-up, the crystal countdown and, on the room's master client, the end of
// the match by the running mode's rule. The HUD gathers the inputs, then acts on the step: plays the
// beeps, switches the barrier and the goal window, draws the texts and sends the remote calls.
#include <cstdint>
#include <optional>
#include <string>

#include "src/records/ETeam.h"

namespace game {

// The running battle mode, as the HUD tells it from the level classes' Instance.
enum class EMatchMode {
    Other,
    Turbulence,  // free-for-all
    Bounty,
    Crystal,
    Carry,
    PvE,  // the tutorial included
};

struct MatchClockInput {
    bool HasScene = false;       // the scene loader has set a row
    std::int32_t LimitTime = 0;  // of that row: seconds; below 1 no clock and no end test
    bool HasLevel = false;       // a level object exists
    std::int32_t LevelTime = 0;  // whole seconds since the match start
    EMatchMode Mode = EMatchMode::Other;
    bool IsHost = false;      // this client is the room's master client
    std::int32_t RedSum = 0;  // the team sums of the bounty and crystal modes, 0 without an entry
    std::int32_t BlueSum = 0;
    bool HasCapturePoint = false;
    std::int32_t RedProgress = 0;  // the capture point's scores
    std::int32_t BlueProgress = 0;
    std::int32_t CrystalTime = 0;  // the HUD's countdown before this step (0 when the HUD opens)
};

struct MatchClockStep {
    bool Runs = false;       // false: nothing at all this second
    std::int32_t Shown = 0;  // seconds left, 0 once time is up
    int Beeps = 0;           // plays of "UI_Beep": the closing seconds, and each crystal countdown second
    bool WarmUp = false;     // the barrier on and the goal window shown; otherwise off and hidden
    std::optional<std::int32_t> GoalLeftTime;     // the goal window's count, 10 down to 0
    std::optional<std::string> TimeText;          // the mode's time text; none: the mode draws none
    std::int32_t CrystalTime = 0;                 // the countdown after this step
    std::optional<ETeam> Close;                   // "RPCClose" to send, with the winning team
    std::optional<std::int32_t> SendCrystalTime;  // "RPCCrystalTime" to send to the others
};

// What "RPCClose" with a team byte means on this client.
enum class EMatchOutcome {
    Nothing,
    Win,
    Lose,
};

class MatchClock {
public:
    MatchClock() = delete;

    static constexpr std::int32_t kWarmUp = 20;  // seconds the barrier holds the players
    static constexpr std::int32_t kBeepFrom = 10;
    static constexpr std::int32_t kCrystalGoal = 10;       // crystals that start the countdown
    static constexpr std::int32_t kCrystalCountdown = 15;  // the countdown at rest
    static constexpr std::int32_t kCaptureGoal = 100;

    static MatchClockStep Step(const MatchClockInput& in);
    // "{0:D2} : {1:D2}" of minutes (within the hour) and seconds.
    static std::string ClockText(std::int32_t seconds);
    // Red or Blue wins for the members of that team and loses for the others; None (free-for-all and
    // PvE time up) loses everywhere; any other byte, no level, or a call from anyone but the room's
    // master client does nothing.
    static EMatchOutcome Outcome(bool hasLevel, bool fromMaster, std::uint8_t team, ETeam localTeam);
};

}  // namespace game
