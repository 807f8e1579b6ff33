/*
 * Simulates playback from the clock alone: nothing advances per frame, and the position is worked
 * out whenever it is asked for. The main clip's state is an offset banked at the last change plus
 * the time since mStart, scaled by pitch. Whatever changes the rate or the position must therefore
 * reset these two together. One-shots run beside the main clip, each with its own start time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
const auto kReg = Reflect<AudioSource>("AudioSource")
                      .Base<Behaviour>()
                      .Field("clip", &AudioSource::clip)
                      .Field("loop", &AudioSource::loop)
                      .Field("mute", &AudioSource::mute)
                      .Field("playOnAwake", &AudioSource::playOnAwake)
                      .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
                      .Method("Play", &AudioSource::Play)
                      .Method("Stop", &AudioSource::Stop);
}  // namespace

double AudioSource::Now() const {
    // Unscaled time, so slowing or stopping game time does not affect playback.
    return GetWorld().Time().unscaledTime;
}

void AudioSource::volume(float value) {
    mVolume = Mathf::Clamp01(std::isfinite(value) ? value : 0.0f);
}

void AudioSource::pitch(float value) {
    if (!std::isfinite(value)) return;
    // Banks the position at the old rate before the rate changes. After 4 s at pitch 1, pitch 2
    // for 3 s gives 4 + 6 = 10; without this, all 7 s would count double and give 14.
    if (mPlaying && !mPaused) {
        mOffset = Position();
        mStart = Now();
    }
    mPitch = Mathf::Clamp(value, -3.0f, 3.0f);
}

double AudioSource::Position() const {
    if (!mPlaying || mPaused) return mOffset;
    // The absolute value makes a negative pitch advance the position too; it is not wrapped or
    // capped here.
    return mOffset + (Now() - mStart) * std::fabs(mPitch);
}

bool AudioSource::ClipSounding() const {
    if (!mPlaying || mPaused || !clip || clip->length() <= 0) return false;
    // A clip that is not looping ends by this comparison alone; mPlaying stays set after the end.
    return loop || Position() < clip->length();
}

void AudioSource::Play() {
    if (!clip) return;
    mPlaying = true;
    mPaused = false;
    // Play restarts from the beginning, even when paused or already playing, and leaves one-shots
    // running.
    mOffset = 0;
    mStart = Now();
}

void AudioSource::Stop() {
    mPlaying = false;
    mPaused = false;
    mOffset = 0;
    mOneShots.clear();
}

void AudioSource::Pause() {
    if (!mPlaying || mPaused) return;
    // Must come before mPaused is set, since Position then returns the old offset. One-shots are
    // not paused.
    mOffset = Position();
    mPaused = true;
}

void AudioSource::UnPause() {
    if (!mPaused) return;
    mPaused = false;
    // Counting starts afresh from the banked offset, so the time spent paused is left out.
    mStart = Now();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || oneShot->length() <= 0) return;
    mOneShots.push_back({std::move(oneShot), Now(), volumeScale});
}

std::vector<std::shared_ptr<AudioClip>> AudioSource::PlayingOneShots() const {
    std::vector<std::shared_ptr<AudioClip>> out;
    const double rate = std::fabs(mPitch);
    // At pitch 2 a one-shot of 2 s is over after 1 s; at pitch 0 it does not end by itself.
    for (const OneShot& s : mOneShots)
        if ((Now() - s.start) * rate < s.clip->length()) out.push_back(s.clip);
    return out;
}

bool AudioSource::isPlaying() const {
    return ClipSounding() || !PlayingOneShots().empty();
}

float AudioSource::time() const {
    if (!clip || clip->length() <= 0) return 0;
    double p = Position();
    // A looping position keeps growing, so it is wrapped here: 12 s into a 5 s clip reads as 2.
    if (loop) return static_cast<float>(std::fmod(p, static_cast<double>(clip->length())));
    return static_cast<float>(std::min<double>(p, clip->length()));
}

void AudioSource::time(float seconds) {
    if (!std::isfinite(seconds)) return;
    float length = clip ? clip->length() : 0.0f;
    // Without a clip the length is 0, so the position becomes 0. While paused, the new offset is
    // where UnPause resumes.
    mOffset = Mathf::Clamp(seconds, 0.0f, length);
    mStart = Now();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // This also drops one-shots and the position, so enabling again does not resume.
    Stop();
}

}  // namespace engine
