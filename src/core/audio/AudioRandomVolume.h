#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Varies the loudness of a repeated effect: when created, its object's audio source gets a volume
// drawn uniformly from [MinVolume, MaxVolume]. The source holds volumes within 0..1, so draws above
// 1 play at full volume.
class AudioRandomVolume : public engine::Behaviour {
public:
    float MinVolume = 0.95f;
    float MaxVolume = 1.05f;

    void Awake() override;
};

}  // namespace game
