/*
 * Keeps the settings in one OptionsState per world and writes changes through to the stored
 * settings. Quality, shadow and volume changes also go on to the device, the running level or the
 * mixer. The integer setters return early on an unchanged value, while the volume setters do not.
 * Init reads what is stored, fills in defaults and passes the values through the same code that
 * later changes use.
 */
#include "src/core/options/OptionsHelper.h"

#include <span>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "src/core/LevelHooks.h"
#include "src/core/audio/AudioManager.h"
#include "src/core/options/OptionsKeys.h"

namespace game {
namespace {

// The settings of one client; everything starts at 0 until Init has run.
struct OptionsState {
    int mQuality = 0;
    int mShake = 0;
    int mJoystick = 0;
    int mShadow = 0;
    float mMusic = 0;
    float mSoundEffect = 0;
};

constexpr int kHighMemoryMB = 4096;
constexpr int kMediumMemoryMB = 2048;
constexpr float kDefaultVolume = 0.85f;

OptionsState& State() {
    return engine::World::Current().Get<OptionsState>();
}
engine::Settings& Stored() {
    return engine::World::Current().Get<engine::Settings>();
}

// Makes no equality test itself: the Quality setter does that first, while Init calls this
// directly.
void ApplyQuality(int value) {
    State().mQuality = value;
    Stored().SetInt(OptionsKeys::kQuality, value);
    engine::World::Current().Get<engine::Device>().qualityLevel = value;
}

// field refers into the world's OptionsState, and key serves twice, as the settings key and as the
// mixer's parameter name, so renaming one means renaming the other. Field and store are written
// first, so the value is kept even when there is no manager or mixer.
void ApplyVolume(float& field, const char* key, float value) {
    field = value;
    Stored().SetFloat(key, value);
    AudioManager* audio = AudioManager::Instance();
    if (!audio || !audio->AudioMixer) return;
    audio->AudioMixer->SetFloat(key, OptionsHelper::VolumeToDecibels(value));
}

// The level's shadow switch is the level's own virtual, reached by name so that every level kind
// answers for itself; a level kind without one has no shadow object to switch.
void ApplyLevelShadow() {
    engine::Behaviour* level = LevelHooks::Running()(LevelKind::Any);
    if (!level) return;
    // typeid on the dereferenced pointer gives the level's actual class, not Behaviour, so the
    // method is searched for on the concrete level kind.
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(*level)));
    if (!info || !info->FindMethod("ApplyShadow")) return;
    engine::CallMethod(*level, "ApplyShadow", std::span<const engine::Variant>());
}

int FirstQuality(int memoryMB) {
    // Tested from the top down: 4096 MB gives 2, 3000 gives 1 and 2047 gives 0.
    if (memoryMB >= kHighMemoryMB) return 2;
    if (memoryMB >= kMediumMemoryMB) return 1;
    return 0;
}

}  // namespace

int OptionsHelper::Quality() {
    return State().mQuality;
}
void OptionsHelper::Quality(int value) {
    if (value != State().mQuality) ApplyQuality(value);
}

int OptionsHelper::Shake() {
    return State().mShake;
}
void OptionsHelper::Shake(int value) {
    if (value == State().mShake) return;
    State().mShake = value;
    Stored().SetInt(OptionsKeys::kShake, value);
}

int OptionsHelper::Joystick() {
    return State().mJoystick;
}
void OptionsHelper::Joystick(int value) {
    if (value == State().mJoystick) return;
    State().mJoystick = value;
    Stored().SetInt(OptionsKeys::kJoystick, value);
}

int OptionsHelper::Shadow() {
    return State().mShadow;
}
void OptionsHelper::Shadow(int value) {
    if (value == State().mShadow) return;
    // Set before the level is called, so a level that reads Shadow() there sees the new value.
    State().mShadow = value;
    Stored().SetInt(OptionsKeys::kShadow, value);
    ApplyLevelShadow();
}

float OptionsHelper::Music() {
    return State().mMusic;
}
void OptionsHelper::Music(float value) {
    ApplyVolume(State().mMusic, OptionsKeys::kMusic, value);
}

float OptionsHelper::SoundEffect() {
    return State().mSoundEffect;
}
void OptionsHelper::SoundEffect(float value) {
    ApplyVolume(State().mSoundEffect, OptionsKeys::kSoundEffect, value);
}

void OptionsHelper::Init() {
    engine::Settings& stored = Stored();
    int quality;
    // A flag stored as 0 counts as a first launch, just like a missing one.
    if (stored.HasKey(OptionsKeys::kFirstStartGame) && stored.GetInt(OptionsKeys::kFirstStartGame) != 0) {
        // On later launches a missing quality becomes 1; memory is not consulted again.
        quality = stored.HasKey(OptionsKeys::kQuality) ? stored.GetInt(OptionsKeys::kQuality) : 1;
    } else {
        stored.SetInt(OptionsKeys::kFirstStartGame, 1);
        quality = FirstQuality(engine::World::Current().Get<engine::Device>().systemMemoryMB);
    }
    // Stored and applied even when it equals the field: the first choice must reach the next launch,
    // and the engine's level must match whatever the field happened to hold.
    ApplyQuality(quality);
    // With the fields still at 0, a stored or missing 0 returns early in these three setters and
    // writes nothing, while a 1 is written back and, for the shadow, passed to the level.
    Shake(stored.GetInt(OptionsKeys::kShake, 0));
    Joystick(stored.GetInt(OptionsKeys::kJoystick, 0));
    Shadow(stored.GetInt(OptionsKeys::kShadow, 0));
    // On a first launch this stores 0.85. The mixer receives it only if an AudioManager with a
    // loaded mixer already exists.
    Music(stored.HasKey(OptionsKeys::kMusic) ? stored.GetFloat(OptionsKeys::kMusic) : kDefaultVolume);
    SoundEffect(stored.HasKey(OptionsKeys::kSoundEffect) ? stored.GetFloat(OptionsKeys::kSoundEffect)
                                                         : kDefaultVolume);
}

float OptionsHelper::VolumeToDecibels(float volume) {
    // The line below would give -40 at 0, so silence needs its own case. Otherwise 1 gives 0 dB,
    // 0.85 gives -6 and 0.5 gives -20.
    if (volume <= 0) return engine::AudioMixer::kMinDecibels;
    return 40 * volume - 40;
}

}  // namespace game
