/*
 * Publishes the newest indicator for Instance and hands each update to the shared arc code, which
 * needs the SetUp done in Awake.
 */
#include "src/combat/AcrLine.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<AcrLine>("AcrLine").Base<AcrArc>();

}  // namespace

AcrLine* AcrLine::Instance() {
    return engine::Published<AcrLine>::Get();
}

void AcrLine::Awake() {
    engine::Published<AcrLine>::Set(this);
    // Place uses the transform cached here without a null test.
    SetUp();
}

engine::Vector3 AcrLine::UpdateAcr(engine::Vector3 position, engine::Quaternion rotation, float distance) {
    return Place(position, rotation, distance);
}

}  // namespace game
