#pragma once
// The state of the carry mode's capture point, as the master client shares it with every client in
// the five arguments of "RPCProgress" (in this order) and as the score panel draws it.
#include <cstdint>

namespace game {

// Which team holds the capture point; the values are those of ETeam's two teams.
enum class EOccupationTeam : std::uint8_t {
    None = 0,
    Red = 1,
    Blue = 2,
};

struct CapturePointState {
    EOccupationTeam OccupationTeamType = EOccupationTeam::None;
    std::int32_t RedProgress = 0;  // seconds held, shown as a percentage
    std::int32_t BlueProgress = 0;
    std::int32_t RedSlider = 0;  // the capture bars, 0 to 10 in steps of 2; at most one above 0
    std::int32_t BlueSlider = 0;

    bool operator==(const CapturePointState&) const = default;
};

}  // namespace game
