#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The game's sound outlets, on one object of the first scene that lives for the whole run: the
// music with its cross-fades, the UI sounds and the hit sound, each on its own audio source, and
// the mixer whose "Music" and "SoundEffect" levels the settings drive. The positional sounds of
// units and hit volumes go through the audio pool instead.
class AudioManager : public engine::Behaviour {
public:
    static constexpr float kMusicFade = 2;

    // The last audio component created; none once it is gone.
    static AudioManager* Instance();

    // Resource name of the mixer, set in the scene; loaded when the component is created.
    std::string Mixer = "Sound/AudioMixer";
    std::shared_ptr<engine::AudioMixer> AudioMixer;

    // Fades the music out (when some plays) and the new clip in, 2 s each. A name without a clip
    // leaves the music as it is.
    engine::FireAndForget PlayMusic(std::string clipName);
    // Plays the sound once, layered over the UI sounds already playing.
    engine::FireAndForget PlayUI(std::string name);
    // Plays the hit sound, cutting off the one before; the clip already held is replayed unloaded.
    engine::FireAndForget PlayShot(std::string name);

    // The audio sources of the object, in component order: [0] music, [1] UI, [2] hit.
    engine::AudioSource* Source(int index) const;

    void Awake() override;

private:
    static void FadeIn(engine::AudioSource& source, std::shared_ptr<engine::AudioClip> clip);

    std::vector<engine::Ref<engine::AudioSource>> mAudioSources;
};

}  // namespace game
