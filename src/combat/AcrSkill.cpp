/*
 * Adds a range circle to the shared arc: Awake publishes the indicator, caches the arc's parts and
 * looks up the circle child, and UpdateAcr scales that child before placing the arc.
 */
#include "src/combat/AcrSkill.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<AcrSkill>("AcrSkill").Base<AcrArc>();

}  // namespace

AcrSkill* AcrSkill::Instance() {
    return engine::Published<AcrSkill>::Get();
}

void AcrSkill::Awake() {
    engine::Published<AcrSkill>::Set(this);
    SetUp();
    mCircularRangeIndicator = transform().Find(kRangeChild);
}

engine::Vector3 AcrSkill::UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance,
                                    float distanceMax) {
    // The child is optional; without it only the arc is drawn. A distanceMax of 8 sets its local
    // scale to 8 on all axes.
    if (engine::Transform* circle = mCircularRangeIndicator.Get())
        circle->localScale(engine::Vector3::One() * distanceMax);
    return Place(position, rotation, distance);
}

}  // namespace game
