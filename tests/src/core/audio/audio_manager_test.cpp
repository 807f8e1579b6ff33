/*
 * Plays music, shots and UI sounds through the audio manager and checks its three sources as
 * frames of the virtual clock pass. A clip that is not held yet is loaded first, so the tests step
 * a frame or wait for the clip name before they look at a source. Music is judged by the clip and
 * volume of source 0, with fades timed against kMusicFade. The random volume component is tested
 * apart from the manager, on objects of its own.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "src/core/audio/AudioManager.h"
#include "src/core/audio/AudioRandomVolume.h"
#include "src/core/options/OptionsHelper.h"
#include "tests/src/core/audio/ContentFixture.h"

namespace {

using game::AudioManager;

class AudioManagerTest : public tumbleroo::test::ContentFixture {
protected:
    // The mount has to come first, since MakeAudio loads the manager's template through the
    // resources.
    void SetUp() override {
        Mount();
        audio = &MakeAudio();
        Frame();
    }
    engine::AudioSource& Music() { return *audio->Source(0); }
    // An empty name stands for no clip, so the tests can poll this before the first music has
    // loaded.
    std::string MusicClip() { return Music().clip ? Music().clip->name() : ""; }
    double Now() const { return world.Time().time; }
    // Starts the music and lets its fade-in end.
    void PlayingLogin() {
        audio->PlayMusic("Login");
        ASSERT_TRUE(Until([&] { return MusicClip() == "Sound/Login"; }));
        // The fade starts when the clip arrives, not at the PlayMusic call, so the wait for the
        // clip comes before this run. The extra 0.05 seconds let the last step of the fade land.
        Run(AudioManager::kMusicFade + 0.05);
        ASSERT_FLOAT_EQ(Music().volume(), 1);
    }

    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, TheSourcesAndTheMixerComeFromTheFirstScenesObject) {
    ASSERT_NE(audio->Source(0), nullptr);
    ASSERT_NE(audio->Source(1), nullptr);
    ASSERT_NE(audio->Source(2), nullptr);
    EXPECT_EQ(audio->Source(3), nullptr);
    EXPECT_TRUE(Music().loop);
    EXPECT_FALSE(Music().isPlaying());
    float db = 1;
    ASSERT_TRUE(audio->AudioMixer);
    EXPECT_TRUE(audio->AudioMixer->GetFloat("Music", db));
    EXPECT_TRUE(audio->AudioMixer->GetFloat("SoundEffect", db));
    audio->PlayUI("Audio_UI_Tip");
    Frame();
    // A UI sound plays as a one-shot, so it is looked for in this list and not in the source's
    // clip.
    EXPECT_EQ(audio->Source(1)->PlayingOneShots().size(), 1u);
    // The launch loads the settings into this mixer.
    game::OptionsHelper::Init();
    ASSERT_TRUE(audio->AudioMixer->GetFloat("Music", db));
    // The tolerance is tight enough to tell -6 dB from the -6.02 dB that an amplitude of one half
    // would give.
    EXPECT_NEAR(db, -6, 1e-4);
}

TEST_F(AudioManagerTest, MusicWithoutMusicPlayingFadesInOverTwoSeconds) {
    audio->PlayMusic("Login");
    ASSERT_TRUE(Until([&] { return MusicClip() == "Sound/Login"; }));
    const double started = Now();
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().volume(), 0);
    // Halfway through the fade the bounds are loose: they ask for a volume on its way up, not for
    // a certain curve.
    Run(1);
    EXPECT_GT(Music().volume(), 0.2f);
    EXPECT_LT(Music().volume(), 1);
    ASSERT_TRUE(Until([&] { return Music().volume() >= 1; }));
    EXPECT_NEAR(Now() - started, AudioManager::kMusicFade, 0.05);
}

TEST_F(AudioManagerTest, MusicWhileMusicPlaysFadesOutThenTheNewClipIn) {
    PlayingLogin();
    audio->PlayMusic("Main");
    // The old music stays at full volume until its fade-out begins, so the first value below 1
    // marks the start to measure from.
    ASSERT_TRUE(Until([&] { return Music().volume() < 1; }));
    const double fadeOut = Now();
    Run(1);
    EXPECT_EQ(MusicClip(), "Sound/Login");  // the old clip fades out first
    EXPECT_LT(Music().volume(), 1);
    EXPECT_GT(Music().volume(), 0);
    ASSERT_TRUE(Until([&] { return MusicClip() == "Sound/Main"; }));
    EXPECT_NEAR(Now() - fadeOut, AudioManager::kMusicFade, 0.05);
    EXPECT_FLOAT_EQ(Music().volume(), 0);
    EXPECT_TRUE(Music().isPlaying());
    // The new clip starts from its beginning at volume 0 once the old one has faded out, so a full
    // change takes two fades.
    EXPECT_NEAR(Music().time(), 0, 0.02);
    const double fadeIn = Now();
    ASSERT_TRUE(Until([&] { return Music().volume() >= 1; }));
    EXPECT_NEAR(Now() - fadeIn, AudioManager::kMusicFade, 0.05);

    // The same clip again still fades out and in.
    audio->PlayMusic("Main");
    // The volume was back at 1 just before, so falling below one half shows that a repeated name
    // is not ignored.
    ASSERT_TRUE(Until([&] { return Music().volume() < 0.5f; }));
}

TEST_F(AudioManagerTest, AMusicNameWithoutAClipKeepsTheOldMusic) {
    PlayingLogin();
    audio->PlayMusic("NoSuchMusic");
    // Three seconds would expose a wrongly started change: after a two-second fade-out, a fade-in
    // would be only halfway and the volume still below 1.
    Run(3);
    EXPECT_EQ(MusicClip(), "Sound/Login");
    EXPECT_FLOAT_EQ(Music().volume(), 1);
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AudioManagerTest, ShotsReuseTheHeldClipAndReplaceAnother) {
    engine::AudioSource& shot = *audio->Source(2);
    audio->PlayShot("Audio_Hit");
    EXPECT_FALSE(shot.isPlaying());  // loaded first
    Frame();
    ASSERT_TRUE(shot.clip);
    EXPECT_EQ(shot.clip->name(), "Sound/Audio_Hit");
    EXPECT_TRUE(shot.isPlaying());
    // Moves the play position away from 0, so that the 0 read after the second call proves a
    // restart.
    Run(0.1);
    EXPECT_GT(shot.time(), 0.05f);
    audio->PlayShot("Audio_Hit");  // restarted within the call: no load
    EXPECT_FLOAT_EQ(shot.time(), 0);
    EXPECT_TRUE(shot.isPlaying());

    audio->PlayShot("Audio_Dead");
    // The held clip stays in place until the new one has loaded, a frame later.
    EXPECT_EQ(shot.clip->name(), "Sound/Audio_Hit");
    Frame();
    EXPECT_EQ(shot.clip->name(), "Sound/Audio_Dead");
    EXPECT_TRUE(shot.isPlaying());

    audio->PlayShot("NoSuchSound");
    Run(0.1);
    EXPECT_EQ(shot.clip->name(), "Sound/Audio_Dead");
    EXPECT_FALSE(world.LogContains("NoSuchSound"));  // a missing sound is silent
}

TEST_F(AudioManagerTest, UISoundsLayerOverEachOther) {
    engine::AudioSource& ui = *audio->Source(1);
    audio->PlayUI("Audio_UI_Tip");
    audio->PlayUI("Audio_UI_Click");
    audio->PlayUI("NoSuchSound");
    Frame();
    auto playing = ui.PlayingOneShots();
    // The three calls share one frame; the two that have a clip play together in call order, and
    // the missing one adds nothing.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0]->name(), "Sound/Audio_UI_Tip");
    EXPECT_EQ(playing[1]->name(), "Sound/Audio_UI_Click");
}

TEST_F(AudioManagerTest, RandomVolumeDrawsWithinItsRange) {
    struct Case {
        float min, max;
    };
    // The last case has equal ends, so its volume must be exactly 0.5.
    for (Case c : {Case{0.95f, 1.05f}, Case{0.2f, 0.4f}, Case{0.5f, 0.5f}}) {
        for (int i = 0; i < 20; ++i) {
            engine::GameObject& go = engine::GameObject::Create("Sound");
            // The object stays inactive while it is built, so the component wakes with the range
            // of the case already set. The volume is read right after activation, with no frame
            // between.
            go.SetActive(false);
            go.AddComponent<engine::AudioSource>().playOnAwake = false;
            auto& random = go.AddComponent<game::AudioRandomVolume>();
            random.MinVolume = c.min;
            random.MaxVolume = c.max;
            go.SetActive(true);
            float v = go.GetComponent<engine::AudioSource>()->volume();
            EXPECT_GE(v, c.min);
            // A source's volume is expected to stop at 1, so a draw of 1.05 from the first range
            // must read back as no more than 1.
            EXPECT_LE(v, std::min(c.max, 1.0f));
        }
    }
    // Without a source there is nothing to vary.
    engine::GameObject::Create("Silent").AddComponent<game::AudioRandomVolume>();
    auto& defaults = engine::GameObject::Create("Defaults").AddComponent<game::AudioRandomVolume>();
    EXPECT_FLOAT_EQ(defaults.MinVolume, 0.95f);
    EXPECT_FLOAT_EQ(defaults.MaxVolume, 1.05f);
}

}  // namespace
