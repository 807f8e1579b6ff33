#pragma once
// Stand-in: the weapon arc on the ground, as far as the local hero places, tints and hides it.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

class AcrLine : public engine::Behaviour {
public:
    static AcrLine* Instance();

    // Places and shows the arc; the launch velocity that lands a thrown shot distance ahead.
    engine::Vector3 UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance);
    void UpdateColor(engine::Color color);
    void ClearAcr();

    void Awake() override;
    void Start() override;

    float AngleDegree = 25;  // launch elevation
    float Velocity = 0;      // launch speed of the last update
};

}  // namespace game
