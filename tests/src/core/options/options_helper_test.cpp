/*
 * Checks how the options are chosen, stored and applied to the device, the mixer and the running
 * level. A first launch picks the quality from the device memory, while later launches take what
 * the settings hold or a default. Int options do their work only when the value changes, but
 * volumes do it on each write. Options belong to the current world, so tests open further worlds
 * to play a fresh client or a restart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "src/core/options/OptionsHelper.h"
#include "src/modes/BaseLevel.h"
#include "tests/src/core/audio/ContentFixture.h"

namespace {

using game::OptionsHelper;

// A level whose scene has a shadow object, switched as the levels switch theirs.
class ShadowLevel : public game::BaseLevel {
public:
    engine::Ref<engine::GameObject> shadow;
    // Counts the calls, so a test can tell a repeated value that was ignored from one that was
    // applied again.
    int applied = 0;
    void ApplyShadow() {
        ++applied;
        if (auto* s = shadow.Get()) s->SetActive(OptionsHelper::Shadow() == 1);
    }
};
// Makes ApplyShadow reachable by its name, for callers that know only the BaseLevel type.
const auto kShadowLevel = engine::Reflect<ShadowLevel>("ShadowLevel")
                              .Base<game::BaseLevel>()
                              .Method("ApplyShadow", &ShadowLevel::ApplyShadow);

class OptionsHelperTest : public tumbleroo::test::ContentFixture {
protected:
    void SetUp() override { Mount(); }
    engine::Settings& Stored() { return world.Get<engine::Settings>(); }
    float MixerLevel(const char* parameter) {
        // No expected level comes near 1234, so a failed read cannot pass for a real one. The
        // audio has to exist first, or the check below fails.
        float db = 1234;
        game::AudioManager* audio = game::AudioManager::Instance();
        EXPECT_TRUE(audio && audio->AudioMixer && audio->AudioMixer->GetFloat(parameter, db));
        return db;
    }
};

TEST_F(OptionsHelperTest, FirstRunPicksTheQualityByDeviceMemoryAndStoresIt) {
    struct Case {
        int memoryMB;
        int quality;
    };
    // The limits are inclusive: 4096 MB and more gives 2, 2048 to 4095 gives 1, and less gives 0.
    // The cases sit directly on both sides of each limit.
    for (Case c :
         {Case{4096, 2}, Case{4095, 1}, Case{2048, 1}, Case{2047, 0}, Case{1536, 0}, Case{8192, 2}}) {
        SCOPED_TRACE(c.memoryMB);
        // Each case needs a world of its own, since Init marks the first start as done and would
        // then no longer look at the memory.
        engine::World client;
        engine::World::Scope scope(client);
        client.Get<engine::Device>().systemMemoryMB = c.memoryMB;
        // No quality has this value, so the check after Init proves that the device level was
        // written, also for quality 0.
        client.Get<engine::Device>().qualityLevel = 99;
        OptionsHelper::Init();
        EXPECT_EQ(OptionsHelper::Quality(), c.quality);
        EXPECT_EQ(client.Get<engine::Device>().qualityLevel, c.quality);
        auto& stored = client.Get<engine::Settings>();
        EXPECT_TRUE(stored.HasKey("Quality"));  // also a first choice of 0, equal to the field's start
        EXPECT_EQ(stored.GetInt("Quality", -1), c.quality);
        EXPECT_EQ(stored.GetInt("FirstStartGame"), 1);
    }
}

TEST_F(OptionsHelperTest, LaterRunsReadTheStoredSettingsNotTheDevice) {
    const auto file = content / "user/settings.json";
    {
        // This world ends with the block, so the second one can learn the values only through the
        // shared file.
        engine::World first;
        engine::World::Scope scope(first);
        first.Emplace<engine::Settings>(file);
        first.Get<engine::Device>().systemMemoryMB = 1536;
        OptionsHelper::Init();
        ASSERT_EQ(OptionsHelper::Quality(), 0);
        OptionsHelper::Shake(1);
        OptionsHelper::Joystick(1);
        OptionsHelper::Music(0.3f);
        OptionsHelper::SoundEffect(0);
    }
    engine::World second;
    engine::World::Scope scope(second);
    second.Emplace<engine::Settings>(file);
    second.Get<engine::Device>().systemMemoryMB = 8192;
    OptionsHelper::Init();
    EXPECT_EQ(OptionsHelper::Quality(), 0);  // the stored 0, not the 2 this device would get
    EXPECT_EQ(second.Get<engine::Device>().qualityLevel, 0);
    EXPECT_EQ(OptionsHelper::Shake(), 1);
    EXPECT_EQ(OptionsHelper::Joystick(), 1);
    // Never set in the first world, so it still has its default.
    EXPECT_EQ(OptionsHelper::Shadow(), 0);
    EXPECT_FLOAT_EQ(OptionsHelper::Music(), 0.3f);
    EXPECT_FLOAT_EQ(OptionsHelper::SoundEffect(), 0);
}

TEST_F(OptionsHelperTest, AbsentKeysTakeTheirDefaults) {
    Stored().SetInt("FirstStartGame", 1);  // a later launch whose quality was never stored
    world.Get<engine::Device>().systemMemoryMB = 8192;
    MakeAudio();
    OptionsHelper::Init();
    EXPECT_EQ(OptionsHelper::Quality(), 1);
    EXPECT_EQ(OptionsHelper::Shake(), 0);
    EXPECT_EQ(OptionsHelper::Joystick(), 0);
    EXPECT_EQ(OptionsHelper::Shadow(), 0);
    EXPECT_FLOAT_EQ(OptionsHelper::Music(), 0.85f);
    EXPECT_FLOAT_EQ(OptionsHelper::SoundEffect(), 0.85f);
    EXPECT_NEAR(MixerLevel("Music"), -6, 1e-4);
    EXPECT_NEAR(MixerLevel("SoundEffect"), -6, 1e-4);
    // The default is written to the settings too, not just used.
    EXPECT_EQ(Stored().GetFloat("Music"), 0.85f);
}

TEST_F(OptionsHelperTest, VolumesReachTheMixerInDecibels) {
    MakeAudio();
    struct Case {
        float volume;
        float decibels;
    };
    // Zero and negative volumes give -80. Above zero the level is 40 * volume - 40: 0.01 gives
    // -39.6, 0.5 gives -20, 0.85 gives -6 and 1 gives 0.
    for (Case c : {Case{0, -80}, Case{-0.5f, -80}, Case{0.01f, -39.6f}, Case{0.5f, -20}, Case{0.85f, -6},
                   Case{1, 0}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(OptionsHelper::VolumeToDecibels(c.volume), c.decibels, 1e-4);
        OptionsHelper::Music(c.volume);
        OptionsHelper::SoundEffect(c.volume);
        EXPECT_NEAR(MixerLevel("Music"), c.decibels, 1e-4);
        EXPECT_NEAR(MixerLevel("SoundEffect"), c.decibels, 1e-4);
    }
    // A stored volume of 0 is silence from the launch on.
    Stored().SetInt("FirstStartGame", 1);
    Stored().SetFloat("Music", 0);
    // The last case left the mixer at 0 dB, so a level of -80 can only come from Init applying the
    // stored value.
    OptionsHelper::Init();
    EXPECT_NEAR(MixerLevel("Music"), -80, 1e-4);
}

TEST_F(OptionsHelperTest, IntSettersActOnlyOnAChange) {
    struct Setting {
        const char* key;
        std::function<int()> get;
        std::function<void(int)> set;
    };
    // Pairs each key with its getter and setter, so all four int options go through the same
    // steps.
    const Setting settings[] = {
        {"Quality", [] { return OptionsHelper::Quality(); }, [](int v) { OptionsHelper::Quality(v); }},
        {"Shake", [] { return OptionsHelper::Shake(); }, [](int v) { OptionsHelper::Shake(v); }},
        {"Joystick", [] { return OptionsHelper::Joystick(); }, [](int v) { OptionsHelper::Joystick(v); }},
        {"Shadow", [] { return OptionsHelper::Shadow(); }, [](int v) { OptionsHelper::Shadow(v); }},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.key);
        engine::World client;
        engine::World::Scope scope(client);
        client.Get<engine::Device>().qualityLevel = 5;
        s.set(0);  // the value every setting starts with
        // Setting the value already held stores nothing. This is why a first choice of quality 0
        // needs storing in its own right during Init.
        EXPECT_FALSE(client.Get<engine::Settings>().HasKey(s.key));
        EXPECT_EQ(client.Get<engine::Device>().qualityLevel, 5);
        s.set(1);
        EXPECT_EQ(s.get(), 1);
        EXPECT_EQ(client.Get<engine::Settings>().GetInt(s.key), 1);
        // With the key gone but the option still 1, a setter that wrote regardless would bring the
        // key back.
        client.Get<engine::Settings>().DeleteKey(s.key);
        s.set(1);
        EXPECT_FALSE(client.Get<engine::Settings>().HasKey(s.key));
    }
    OptionsHelper::Quality(2);
    EXPECT_EQ(world.Get<engine::Device>().qualityLevel, 2);
}

TEST_F(OptionsHelperTest, VolumeSettersActOnEveryWrite) {
    MakeAudio();
    OptionsHelper::Music(0.5f);
    // Puts the mixer and the settings out of step with the option, which still holds 0.5. Writing
    // 0.5 again must repair both, with 40 * 0.5 - 40 = -20 dB.
    game::AudioManager::Instance()->AudioMixer->SetFloat("Music", 10);
    Stored().DeleteKey("Music");
    OptionsHelper::Music(0.5f);  // the same value
    EXPECT_NEAR(MixerLevel("Music"), -20, 1e-4);
    EXPECT_FLOAT_EQ(Stored().GetFloat("Music", -1), 0.5f);
}

TEST_F(OptionsHelperTest, ShadowSwitchesTheRunningLevelsShadowObject) {
    OptionsHelper::Shadow(1);  // no level: only the stored value changes
    EXPECT_EQ(Stored().GetInt("Shadow"), 1);
    // Back to 0, so that the first Shadow(1) with a level present is a change and gets applied.
    OptionsHelper::Shadow(0);

    engine::GameObject& shadow = engine::GameObject::Create("Shadow");
    shadow.SetActive(false);
    auto& level = engine::GameObject::Create("ShadowLevel").AddComponent<ShadowLevel>();
    level.shadow = &shadow;
    OptionsHelper::Shadow(1);
    EXPECT_TRUE(shadow.activeSelf());
    // The same value again, so the count stays at 1. Going back to 0 below makes it 2.
    OptionsHelper::Shadow(1);
    EXPECT_EQ(level.applied, 1);
    OptionsHelper::Shadow(0);
    EXPECT_FALSE(shadow.activeSelf());
    EXPECT_EQ(level.applied, 2);

    // A level kind without a shadow switch is left alone.
    world.Destroy(&level.gameObject());
    // Destruction takes effect with the frame, so the old level must be gone before the plain one
    // is created.
    Frame();
    engine::GameObject::Create("PlainLevel").AddComponent<game::BaseLevel>();
    // The option was 0, so this is a real change and does reach for the level. The log must show
    // no complaint about the method it lacks.
    OptionsHelper::Shadow(1);
    EXPECT_FALSE(world.LogContains("ApplyShadow"));
}

}  // namespace
