/*
 * Calculates the capture point's next state without touching the network or the scene. Presence
 * reduces the nearby units to two flags, Tick moves the bars by them, and Second adds to the
 * holder's score. States are taken and returned by value, so a caller has to store the result.
 */
#include "src/modes/CapturePointStep.h"

#include <limits>

namespace game {
namespace {

// The team alone at the point: `theirs` is the other team's bar, `ours` its own.
void Push(std::int32_t& theirs, std::int32_t& ours, EOccupationTeam team, EOccupationTeam& holder) {
    // A bar at 1 drops to -1; the next push sets it to 0 and starts filling the other.
    if (theirs >= 1) {
        theirs -= CapturePointStep::kBarStep;
        return;
    }
    theirs = 0;
    // From 0, five pushes bring the bar to 10; the sixth finds it above 9 and sets the holder, and
    // the bar stays at 10.
    if (ours > CapturePointStep::kBarFull)
        holder = team;
    else
        ours += CapturePointStep::kBarStep;
}

}  // namespace

CapturePresence CapturePointStep::Presence(const std::vector<CaptureCandidate>& near) {
    CapturePresence presence;
    for (const CaptureCandidate& unit : near) {
        if (unit.Dead || !unit.IsPlayer) continue;
        // Flags rather than head counts: three Reds and one Blue still block each other.
        if (unit.Team == ETeam::Red) presence.Red = true;
        if (unit.Team == ETeam::Blue) presence.Blue = true;
    }
    return presence;
}

CapturePointState CapturePointStep::Tick(CapturePointState state, CapturePresence presence) {
    if (presence.Red && !presence.Blue)
        Push(state.BlueSlider, state.RedSlider, EOccupationTeam::Red, state.OccupationTeamType);
    else if (presence.Blue && !presence.Red)
        Push(state.RedSlider, state.BlueSlider, EOccupationTeam::Blue, state.OccupationTeamType);
    return state;
}

CapturePointState CapturePointStep::Second(CapturePointState state) {
    auto score = [](std::int32_t& progress) {
        if (progress < std::numeric_limits<std::int32_t>::max()) ++progress;  // values come from peers
    };
    if (state.OccupationTeamType == EOccupationTeam::Red) score(state.RedProgress);
    if (state.OccupationTeamType == EOccupationTeam::Blue) score(state.BlueProgress);
    return state;
}

std::optional<CapturePointState> CapturePointStep::FromProgress(std::uint8_t holder, std::int32_t redProgress,
                                                                std::int32_t blueProgress,
                                                                std::int32_t redSlider,
                                                                std::int32_t blueSlider) {
    // The byte is unsigned, so an upper bound is enough. Scores and bars pass through unchanged,
    // so Push and Second must cope with any value.
    if (holder > static_cast<std::uint8_t>(EOccupationTeam::Blue)) return std::nullopt;
    return CapturePointState{static_cast<EOccupationTeam>(holder), redProgress, blueProgress, redSlider,
                             blueSlider};
}

}  // namespace game
