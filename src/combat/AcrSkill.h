#pragma once
// Stand-in: the skill arc with its range circle, as far as the local hero places, tints and hides it.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

class AcrSkill : public engine::Behaviour {
public:
    static AcrSkill* Instance();

    // Places and shows the arc with a range circle of distanceMax; the launch velocity.
    engine::Vector3 UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance,
                              float distanceMax);
    void UpdateColor(engine::Color color);
    void ClearAcr();

    void Awake() override;
    void Start() override;

    float AngleDegree = 25;
    float Velocity = 0;
};

}  // namespace game
