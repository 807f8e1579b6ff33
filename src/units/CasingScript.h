#pragma once
// A spent cartridge casing from the pool "PoolPrefab": each hand-out pushes it sideways and up and
// spins it, the physics carries it until the effect event returns it, and each contact rattles.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/pool/PoolNotice.h"

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace game {

class CasingScript : public engine::Behaviour, public engine::IPoolNotice {
public:
    float minimumXForce = 0;
    float maximumXForce = 0;
    float minimumYForce = 0;
    float maximumYForce = 0;
    float minimumRotation = 0;
    float maximumRotation = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> CasingSounds;  // the impact sounds

    void Awake() override;
    void OnSpawned(engine::SpawnPool& pool) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Ref<engine::AudioSource> mAudioSource;
};

}  // namespace game
