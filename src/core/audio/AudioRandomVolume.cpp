/*
 * Registers the component with its two volume bounds and, on Awake, sets a random volume on the
 * audio source beside it.
 */
#include "src/core/audio/AudioRandomVolume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<AudioRandomVolume>("AudioRandomVolume")
                      .Base<engine::Behaviour>()
                      .Field("MinVolume", &AudioRandomVolume::MinVolume)
                      .Field("MaxVolume", &AudioRandomVolume::MaxVolume);
}  // namespace

void AudioRandomVolume::Awake() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    // Drawn once per Awake, so repeated plays do not draw again.
    source->volume(GetWorld().Get<engine::Random>().Range(MinVolume, MaxVolume));
}

}  // namespace game
