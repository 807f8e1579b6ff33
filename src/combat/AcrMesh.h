#pragma once
// Stand-in: the weapon sector on the ground, as far as the local hero places, tints and hides it.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

class AcrMesh : public engine::Behaviour {
public:
    static AcrMesh* Instance();

    // Places and shows the sector of that radius.
    void UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance);
    void UpdateColor(engine::Color color);
    void ClearAcr();

    void Awake() override;
    void Start() override;

    float AngleDegree = 100;  // opening angle
};

}  // namespace game
