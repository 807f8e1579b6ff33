/*
 * Plays clips and one-shots on a source while the world is stepped by hand, and checks whether the
 * source reports playing and how far it has got. The playback tests share one pattern: take a
 * silent source from the helper, give it a clip, start it, run some seconds and ask it. The mixer
 * test needs no source; it parses JSON, reads and writes levels through it, and then looks in the
 * world's log for what was dropped.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class Audio : public tumbleroo::test::WorldFixture {
protected:
    AudioSource& Source() {
        // Awake runs inside AddComponent, before playOnAwake can be cleared, so Stop follows to
        // leave the source silent whatever waking did.
        auto& s = GameObject::Create("AudioManager").AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.Stop();
        return s;
    }
};

TEST_F(Audio, IsPlayingFollowsTheClipLengthInRealTimeAtThePitch) {
    // The clip lasts 1 s, so it ends after 1 / pitch seconds: 0.5 s at pitch 2 and 2 s at pitch
    // 0.5. The times lie just on either side of that end; the looped case is asked long after it.
    struct Case {
        float pitch;
        bool loop;
        double after;
        bool playing;
    } cases[] = {{1, false, 0.9, true},   {1, false, 1.05, false}, {2, false, 0.45, true},
                 {2, false, 0.55, false}, {1, true, 5.0, true},    {0.5f, false, 1.9, true}};
    for (const Case& c : cases) {
        AudioSource& s = Source();
        s.clip = AudioClip::Create("Audio_UI_Tip", 1);
        s.pitch(c.pitch);
        s.loop = c.loop;
        s.Play();
        // If the clip followed scaled time, 1.05 real seconds would count as 0.105 and the ended
        // cases would still play.
        Time::timeScale(0.1f);  // sound ignores the time scale
        Run(c.after);
        EXPECT_EQ(s.isPlaying(), c.playing) << c.pitch << " " << c.after;
        // The cases share the fixture's world, so the scale must be put back for the next one.
        Time::timeScale(1);
    }
}

TEST_F(Audio, OneShotsLayerOverTheClipAndStopEndsThemAll) {
    AudioSource& s = Source();
    s.clip = AudioClip::Create("Music", 10);
    s.Play();
    auto tip = AudioClip::Create("Audio_UI_Tip", 0.5f);
    s.PlayOneShot(tip);
    Run(0.25);
    s.PlayOneShot(tip);
    EXPECT_EQ(s.PlayingOneShots().size(), 2u);
    // Now at 0.6 s: the first tip ran from 0 to 0.5, the second runs from 0.25 to 0.75.
    Run(0.35);
    EXPECT_EQ(s.PlayingOneShots().size(), 1u);  // the first has ended, the second plays on
    EXPECT_NEAR(s.time(), 0.6f, 1e-3);          // the clip was not restarted by either
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.PlayingOneShots().empty());

    // A one-shot alone keeps the source playing until it ends.
    s.PlayOneShot(tip);
    EXPECT_TRUE(s.isPlaying());
    Run(0.6);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, VolumeIsHeldWithinRangeAndPauseKeepsThePosition) {
    AudioSource& s = Source();
    for (auto [in, out] : {std::pair{1.05f, 1.0f}, {-0.2f, 0.0f}, {0.95f, 0.95f}}) {
        s.volume(in);
        EXPECT_FLOAT_EQ(s.volume(), out);
    }
    s.clip = AudioClip::Create("Hit", 2);
    s.Play();
    Run(0.5);
    s.Pause();
    // The pause is longer than the 2 s clip, so a position that crept on would show.
    Run(5);
    EXPECT_NEAR(s.time(), 0.5f, 1e-3);
    s.UnPause();
    Run(0.5);
    EXPECT_NEAR(s.time(), 1.0f, 1e-3);
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().SetActive(false);  // a disabled source falls silent
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, MixerSetsOnlyExposedParametersInDecibels) {
    auto mixer = AudioMixer::FromJson(R"({"name": "Main", "groups": ["Master", "Music", 3],
                                          "exposed": {"Music": 0, "SoundEffect": -6, "Bad": "loud"}})");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->groups(), (std::vector<std::string>{"Master", "Music"}));
    // Starts at a value that no check below expects, so a read that left it untouched would be
    // noticed.
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("SoundEffect", db));
    EXPECT_FLOAT_EQ(db, -6);
    EXPECT_TRUE(mixer->SetFloat("Music", -20));
    EXPECT_TRUE(mixer->SetFloat("SoundEffect", -200));  // held at -80, silence
    mixer->GetFloat("SoundEffect", db);
    EXPECT_FLOAT_EQ(db, -80);
    EXPECT_FALSE(mixer->SetFloat("Bad", 0));
    EXPECT_FALSE(mixer->SetFloat("Voice", 0));
    // Clearing goes back to the level in the JSON, here 0, and not to the -20 set above.
    EXPECT_TRUE(mixer->ClearFloat("Music"));
    mixer->GetFloat("Music", db);
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_TRUE(world.LogContains("AudioMixer: Main: parameter Bad has no level in dB and is dropped"));
    EXPECT_EQ(AudioMixer::FromJson("[]"), nullptr);
    EXPECT_EQ(AudioMixer::FromJson("{"), nullptr);
    // A clip with a length from a broken asset plays as silence instead of for ever.
    EXPECT_EQ(AudioClip::Create("Broken", -3)->length(), 0);
    EXPECT_TRUE(world.LogContains("AudioClip: bad length -3 for Broken"));
}

}  // namespace
