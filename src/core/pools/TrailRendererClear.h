#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/pool/PoolNotice.h"
#include "engine/render/Renderer.h"

namespace game {

// On a pooled object with a trail: every time the pool hands the object out again its trail starts
// empty, so a reused effect never draws a streak from where it was last used.
class TrailRendererClear : public engine::Behaviour, public engine::IPoolNotice {
public:
    void Awake() override;
    void OnSpawned(engine::SpawnPool& pool) override;

private:
    engine::Ref<engine::TrailRenderer> mTrailRenderer;
};

}  // namespace game
