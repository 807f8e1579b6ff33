#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "engine/net/NetworkView.h"
#include "src/records/CapturePointState.h"

namespace game {

// The carry mode's capture point, on a scene object with its network view. Its timers run on every
// client and act only on the room's master client in a battle room: five times a second the players
// near the point move the capture bars (CapturePointStep), once a second the holder scores and the
// whole state goes to every client ("RPCProgress", the master included). A new master goes on from
// the last state it received.
class KingOfTheHill : public engine::Behaviour {
public:
    static KingOfTheHill* Instance();

    EOccupationTeam OccupationTeamType = EOccupationTeam::None;
    std::int32_t RedProgress = 0;
    std::int32_t BlueProgress = 0;
    std::int32_t RedSlider = 0;
    std::int32_t BlueSlider = 0;

    CapturePointState State() const;

    void Awake() override;
    void Start() override;
    void RepeatingUpdate();
    void RepeatingSecond();
    void RPCProgress(const engine::Variant& occupationTeamType, const engine::Variant& redProgress,
                     const engine::Variant& blueProgress, const engine::Variant& redSlider,
                     const engine::Variant& blueSlider);

private:
    void Store(const CapturePointState& state);

    engine::Ref<engine::NetworkView> mNetworkView;
};

}  // namespace game
