#pragma once
// The weapon arc: where a thrown shot of the local hero will land. The local player sets
// AngleDegree from the weapon row before each update.
#include "src/combat/AcrArc.h"

namespace game {

class AcrLine : public AcrArc {
public:
    // The indicator made last.
    static AcrLine* Instance();

    void Awake() override;
    // Places and shows the arc; the launch velocity (world space) that lands a shot distance ahead.
    engine::Vector3 UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance);
};

}  // namespace game
