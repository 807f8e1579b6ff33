/*
 * Throws a pooled casing with random force and spin, and plays a random sound when it hits
 * something. Awake finds the body and audio source once, as the object is reused; OnSpawned and
 * OnCollisionEnter then work on them and do nothing if theirs is missing.
 */
#include "src/units/CasingScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<CasingScript>("CasingScript")
                      .Base<engine::Behaviour>()
                      .Field("minimumXForce", &CasingScript::minimumXForce)
                      .Field("maximumXForce", &CasingScript::maximumXForce)
                      .Field("minimumYForce", &CasingScript::minimumYForce)
                      .Field("maximumYForce", &CasingScript::maximumYForce)
                      .Field("minimumRotation", &CasingScript::minimumRotation)
                      .Field("maximumRotation", &CasingScript::maximumRotation)
                      .Field("CasingSounds", &CasingScript::CasingSounds);

}  // namespace

void CasingScript::Awake() {
    mRigidbody = GetComponent<engine::Rigidbody>();
    mAudioSource = GetComponent<engine::AudioSource>();
}

// Drawn anew at each hand-out, so a reused casing does not repeat its last flight.
void CasingScript::OnSpawned(engine::SpawnPool&) {
    engine::Rigidbody* body = mRigidbody.Get();
    if (!body) return;
    auto& random = engine::World::Current().Get<engine::Random>();
    const float x = random.Range(minimumXForce, maximumXForce);
    const float y = random.Range(minimumYForce, maximumYForce);
    // The force is relative to the casing's own axes, so its direction follows the rotation it was
    // spawned with; nothing pushes along z.
    body->AddRelativeForce({x, y, 0});
    // The three spins are drawn separately from one range, so the axis varies as well as the
    // speed.
    const float spinX = random.Range(minimumRotation, maximumRotation);
    const float spinY = random.Range(minimumRotation, maximumRotation);
    // Only the roll is scaled by the frame time, as the casings were tuned.
    const float spinZ = random.Range(minimumRotation, maximumRotation) * engine::Time::deltaTime();
    body->AddRelativeTorque({spinX, spinY, spinZ});
}

void CasingScript::OnCollisionEnter(const engine::Collision&) {
    engine::AudioSource* source = mAudioSource.Get();
    // Without sounds there is no index to draw, so the casing stays silent.
    if (!source || CasingSounds.empty()) return;
    auto& random = engine::World::Current().Get<engine::Random>();
    // The one source holds one clip, so a new contact replaces the sound of the one before.
    source->clip =
        CasingSounds[static_cast<std::size_t>(random.Range(0, static_cast<int>(CasingSounds.size())))];
    source->Play();
}

}  // namespace game
