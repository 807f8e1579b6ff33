/*
 * Finds the trail on its own object in Awake and clears it at each spawn notice.
 */
#include "src/core/pools/TrailRendererClear.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<TrailRendererClear>("TrailRendererClear").Base<engine::Behaviour>();
}  // namespace

void TrailRendererClear::Awake() {
    mTrailRenderer = GetComponent<engine::TrailRenderer>();
}

void TrailRendererClear::OnSpawned(engine::SpawnPool&) {
    // Does nothing when the object has no trail.
    if (engine::TrailRenderer* trail = mTrailRenderer.Get()) trail->Clear();
}

}  // namespace game
