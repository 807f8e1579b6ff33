#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays a clip on its object. Headless, a source keeps its state and measures its play position on
// the world's unscaled clock (sound ignores the time scale) at the pitch's rate, so `isPlaying` turns
// false once the clip's length has been heard, exactly and reproducibly.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    std::string outputAudioMixerGroup;

    float volume() const { return mVolume; }
    // Held within 0..1.
    void volume(float value);
    float pitch() const { return mPitch; }
    // Held within -3..3; the position advances at the pitch's magnitude.
    void pitch(float value);

    // Plays the clip from the start (a playing clip restarts).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays clip once, layered over whatever this source plays; volumeScale multiplies the volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    // The clip or a one-shot is sounding.
    bool isPlaying() const;
    bool isPaused() const { return mPaused; }
    // Play position in the clip, in seconds.
    float time() const;
    void time(float seconds);
    // One-shots still sounding, oldest first.
    std::vector<std::shared_ptr<AudioClip>> PlayingOneShots() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double start;
        float volumeScale;
    };
    double Now() const;
    double Position() const;
    bool ClipSounding() const;

    float mVolume = 1;
    float mPitch = 1;
    bool mPlaying = false;
    bool mPaused = false;
    double mStart = 0;   // unscaled time the position was last taken
    double mOffset = 0;  // position at mStart
    std::vector<OneShot> mOneShots;
};

}  // namespace engine
