/*
 * Plays music, UI and hit sounds on the audio sources that Awake collects from the manager's own
 * object. The Play methods are coroutines that wait for SoundClips::Load, so after the wait they
 * check that both clip and manager exist before fetching a source. Music changes run through
 * volume fades, while the other two start their clip directly.
 */
#include "src/core/audio/AudioManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "src/core/audio/SoundClips.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<AudioManager>("AudioManager")
                      .Base<engine::Behaviour>()
                      .Field("Mixer", &AudioManager::Mixer);

constexpr int kMusic = 0;
constexpr int kUI = 1;
constexpr int kShot = 2;

// The fades always run between silence and full volume, whatever the source plays at: a second
// switch within the fade simply overrides the first one frame by frame.
engine::TweenHandle Fade(engine::AudioSource& source, float from, float to) {
    // The tween can outlast the source, so its callback holds a Ref and does nothing once the
    // source is gone.
    engine::Ref<engine::AudioSource> ref(source);
    auto tween = engine::Tweens::Float(from, to, AudioManager::kMusicFade, [ref](float v) {
        if (engine::AudioSource* s = ref.Get()) s->volume(v);
    });
    tween->SetTarget(source);
    return tween;
}

}  // namespace

AudioManager* AudioManager::Instance() {
    return engine::Published<AudioManager>::Get();
}

void AudioManager::Awake() {
    engine::Published<AudioManager>::Set(this);
    GetWorld().DontDestroyOnLoad(gameObject());
    mAudioSources.clear();
    for (engine::AudioSource* source : gameObject().GetComponents<engine::AudioSource>())
        mAudioSources.emplace_back(source);
    if (!Mixer.empty()) {
        AudioMixer = GetWorld().Get<engine::Resources>().Load<engine::AudioMixer>(Mixer);
        // After a failed load AudioMixer stays null, and volume writes in OptionsHelper are stored
        // without reaching a mixer.
        if (!AudioMixer) engine::Log::Error("AudioManager: 找不到混音器[{0}]", Mixer);
    }
}

engine::AudioSource* AudioManager::Source(int index) const {
    // Callers must expect null, both for an index without a source and for a source destroyed
    // since Awake.
    if (index < 0 || index >= static_cast<int>(mAudioSources.size())) return nullptr;
    return mAudioSources[static_cast<std::size_t>(index)].Get();
}

void AudioManager::FadeIn(engine::AudioSource& source, std::shared_ptr<engine::AudioClip> clip) {
    source.clip = std::move(clip);
    // Silenced before Play, so the new clip does not start at the level the source had before.
    source.volume(0);
    source.Play();
    Fade(source, 0, 1);
}

engine::FireAndForget AudioManager::PlayMusic(std::string clipName) {
    // The manager may be destroyed while the load is pending; the Ref shows this without touching
    // this, so it is tested before any member is used.
    engine::Ref<AudioManager> self(this);
    auto clip = co_await SoundClips::Load(clipName);
    if (!clip || !self) co_return;
    engine::AudioSource* music = Source(kMusic);
    if (!music) co_return;
    if (!music->isPlaying()) {
        FadeIn(*music, std::move(clip));
        co_return;
    }
    engine::Ref<engine::AudioSource> ref(music);
    // The clip is swapped only when the fade-out completes, so a full change takes 2 + 2 = 4
    // seconds. The lambda's copy of clip keeps it loaded until then.
    Fade(*music, 1, 0)->OnComplete([ref, clip] {
        if (engine::AudioSource* s = ref.Get()) FadeIn(*s, clip);
    });
}

engine::FireAndForget AudioManager::PlayUI(std::string name) {
    engine::Ref<AudioManager> self(this);
    auto clip = co_await SoundClips::Load(name);
    if (!clip || !self) co_return;
    if (engine::AudioSource* ui = Source(kUI)) ui->PlayOneShot(std::move(clip));
}

engine::FireAndForget AudioManager::PlayShot(std::string name) {
    engine::AudioSource* shot = Source(kShot);
    // A repeat of the held sound skips the load and with it the wait for a later frame.
    if (shot && shot->clip && SoundClips::Is(*shot->clip, name)) {
        shot->Play();
        co_return;
    }
    engine::Ref<AudioManager> self(this);
    auto clip = co_await SoundClips::Load(name);
    if (!clip || !self) co_return;
    if (engine::AudioSource* source = Source(kShot)) {
        source->clip = std::move(clip);
        source->Play();
    }
}

}  // namespace game
