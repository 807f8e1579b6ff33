#pragma once
// The skill arc: the arc of a thrown skill and, around it, a circle scaled to the skill's range.
#include "engine/core/Ref.h"
#include "src/combat/AcrArc.h"

namespace game {

class AcrSkill : public AcrArc {
public:
    static constexpr const char* kRangeChild = "CircularRangeIndicator";

    // The indicator made last.
    static AcrSkill* Instance();

    void Awake() override;
    // As AcrLine's, and the range circle shows distanceMax.
    engine::Vector3 UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance,
                              float distanceMax);

private:
    engine::Ref<engine::Transform> mCircularRangeIndicator;
};

}  // namespace game
