#pragma once
// The capture point's rules as functions of its state, for the master client's two repeating steps:
// five times a second the players near the point move the capture bars and may hand the point over;
// once a second the holder scores. What the master then sends, every client stores as it comes
// ("RPCProgress"), the master too: its own echo puts back the values it carried when sent, so a bar
// step taken between the send and the echo is undone and capturing takes one tick more.
#include <cstdint>
#include <optional>
#include <vector>

#include "src/records/CapturePointState.h"
#include "src/records/ETeam.h"

namespace game {

// One unit found on the "Unit" layer within the point's radius.
struct CaptureCandidate {
    bool Dead = false;
    bool IsPlayer = false;     // a local or other player's hero; monsters and pets count for nobody
    ETeam Team = ETeam::None;  // of the room member owning the unit's network view
};

struct CapturePresence {
    bool Red = false;
    bool Blue = false;
};

class CapturePointStep {
public:
    CapturePointStep() = delete;

    static constexpr float kRadius = 5.0f;
    static constexpr float kTickSeconds = 0.2f;
    static constexpr float kSecondSeconds = 1.0f;
    static constexpr std::int32_t kBarStep = 2;
    static constexpr std::int32_t kBarFull = 9;  // a bar above this hands the point over

    static CapturePresence Presence(const std::vector<CaptureCandidate>& near);
    // One tick: a team alone at the point first empties the other's bar, then fills its own, then
    // takes the point; both or neither there, nothing moves. The holder never returns to None.
    static CapturePointState Tick(CapturePointState state, CapturePresence presence);
    // One second: the holder scores a point. The caller then sends the result, also without a holder.
    static CapturePointState Second(CapturePointState state);
    // The state "RPCProgress" carries, which replaces the receiver's own (the master's included);
    // none for a holder byte that is no EOccupationTeam.
    static std::optional<CapturePointState> FromProgress(std::uint8_t holder, std::int32_t redProgress,
                                                         std::int32_t blueProgress, std::int32_t redSlider,
                                                         std::int32_t blueSlider);
};

}  // namespace game
