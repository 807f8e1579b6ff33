/*
 * Operates the settings window as a player would and compares its toggles, texts and slider with
 * the stored options. The client is prepared first, with settings, device memory, window root and
 * audio, and only then are the options initialised and the window opened. Clicks travel through
 * the window into the options, and from there to the settings, the device and the mixer. Changing
 * the quality also raises a tip, so tests follow both the value and the tip text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/ui/PlayerActions.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/core/options/OptionsHelper.h"
#include "src/ui/framework/OptionsWnd.h"
#include "src/ui/framework/MessageTipWnd.h"
#include "src/ui/framework/Window.h"
#include "tests/src/core/audio/ContentFixture.h"

namespace {

using game::OptionsHelper;
using game::OptionsWnd;
using game::Window;

// Ends in a slash, so the paths handed to the helpers below start at the window's own children.
constexpr const char* kWindow = "WindowRoot/UI/OptionsWnd/";
constexpr const char* kTip = "部分效果<color=#FF0000FF>需要重启后生效</color>";

// The player opens the settings from a lobby window; the client was launched as the bootstrap does.
class OptionsWindow : public tumbleroo::test::ContentFixture {
protected:
    // The order matters: the settings file and the memory size must be in place before Init reads
    // them, and the audio must exist by then for the volumes to reach the mixer.
    void Launch(int memoryMB) {
        world.Emplace<engine::Settings>(SettingsFile());
        world.Get<engine::Device>().systemMemoryMB = memoryMB;
        Mount();
        MakeWindowRoot();
        MakeAudio();
        OptionsHelper::Init();
    }
    // A failed ASSERT leaves only this helper, not the calling test, which would go on without a
    // window.
    void OpenWindow() {
        auto task = Window<OptionsWnd>::Open();
        ASSERT_TRUE(Until([&] { return task.IsDone(); }));
        ASSERT_NE(task.Result(), nullptr);
        Frame();  // the window fills itself before its first frame
    }
    engine::GameObject* At(const std::string& path) { return engine::ui::FindByPath(world, kWindow + path); }
    // A path without a toggle fails the test here. Otherwise a mistyped path would return false
    // and satisfy an EXPECT_FALSE.
    bool IsOn(const std::string& path) {
        engine::GameObject* go = At(path);
        engine::Toggle* toggle = go ? go->GetComponent<engine::Toggle>() : nullptr;
        EXPECT_TRUE(toggle) << path;
        return toggle && toggle->isOn();
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = At(path);
        engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    void Click(const std::string& path) {
        EXPECT_TRUE(engine::ui::Click(world, kWindow + path)) << path;
        // Gives the window time to react, since a tip may need some frames to open.
        Run(0.1);
    }
    // Empty when no tip window exists, so a test can compare the text without checking for the
    // window first.
    std::string Tip() {
        game::MessageTipWnd* tip = Window<game::MessageTipWnd>::Instance();
        engine::Text* text =
            tip ? tip->gameObject().GetComponent<engine::Text>("Root/ItemControl/TextName") : nullptr;
        return text ? text->text : "";
    }

    // Inside the test's own folder: a second TempDir of the same case would be the same folder.
    std::filesystem::path SettingsFile() const { return content / "user/settings.json"; }
};

// The spelling in these paths has to match the names of the window's objects letter by letter, or
// the lookup finds nothing.
const char* const kQuality = "Root/Image/TextQuality/ToggleGrounp/";
const char* const kShake = "Root/Image/TextShake/ToggleGrounp/";
const char* const kJoystick = "Root/Image/TextJoystick/ToggleGrounp/";
const char* const kShadow = "Root/Image/TextShdaow/ToggleGrounp/";

TEST_F(OptionsWindow, OpensShowingTheSettings) {
    // Stored by hand before Init, without Launch, which would put a new Settings object in place
    // and lose these values. The flag makes this a later start, so the 8192 MB below must not
    // raise the quality to 2.
    world.Get<engine::Settings>().SetInt("FirstStartGame", 1);
    world.Get<engine::Settings>().SetInt("Quality", 1);
    world.Get<engine::Settings>().SetInt("Shake", 1);
    world.Get<engine::Settings>().SetInt("Shadow", 1);
    // This is 0.4 percent, which the window shows as 0%.
    world.Get<engine::Settings>().SetFloat("SoundEffect", 0.004f);
    world.Get<engine::Device>().systemMemoryMB = 8192;
    Mount();
    MakeWindowRoot();
    MakeAudio();
    OptionsHelper::Init();
    OpenWindow();
    EXPECT_TRUE(IsOn(std::string(kQuality) + "ToggleMediumQuality"));
    EXPECT_FALSE(IsOn(std::string(kQuality) + "ToggleHightQuality"));
    // The value 1 means that shaking is off. The joystick was not stored, so it shows its default
    // 0, the dynamic one.
    EXPECT_TRUE(IsOn(std::string(kShake) + "ToggleShakeOff"));
    EXPECT_TRUE(IsOn(std::string(kJoystick) + "ToggleJoystickDynamic"));
    EXPECT_TRUE(IsOn(std::string(kShadow) + "ToggleShdaowOn"));
    EXPECT_EQ(TextAt("Root/Image/TextMusic/TextMusicValue"), "85%");
    EXPECT_EQ(TextAt("Root/Image/TextSoundEffect/TextSoundEffectValue"), "0%");
    EXPECT_FLOAT_EQ(At("Root/Image/TextMusic/Slider")->GetComponent<engine::Slider>()->value(), 0.85f);
    // Filling the window changed no setting and showed no tip.
    EXPECT_EQ(OptionsHelper::Quality(), 1);
    EXPECT_EQ(OptionsHelper::Shake(), 1);
    // Waits before concluding that no tip came, because one might open with a delay.
    Run(0.2);
    EXPECT_FALSE(Window<game::MessageTipWnd>::Exist());
}

TEST_F(OptionsWindow, ClicksChangeTheSettingsAndTheySurviveARestart) {
    Launch(4096);
    OpenWindow();
    ASSERT_TRUE(IsOn(std::string(kQuality) + "ToggleHightQuality"));

    Click(std::string(kQuality) + "ToggleHightQuality");  // already the quality: nothing happens
    EXPECT_FALSE(Window<game::MessageTipWnd>::Exist());
    EXPECT_EQ(OptionsHelper::Quality(), 2);

    Click(std::string(kQuality) + "ToggleLowQuality");
    EXPECT_EQ(Tip(), kTip);
    EXPECT_EQ(OptionsHelper::Quality(), 0);
    EXPECT_EQ(world.Get<engine::Device>().qualityLevel, 0);
    // Choosing one toggle of the group switches the former one off.
    EXPECT_FALSE(IsOn(std::string(kQuality) + "ToggleHightQuality"));

    // The numbers do not all run the same way: Shake 1 is off, Joystick 1 is fixed, and Shadow 1
    // is on.
    Click(std::string(kShake) + "ToggleShakeOff");
    Click(std::string(kJoystick) + "ToggleJoystickFixed");
    Click(std::string(kShadow) + "ToggleShdaowOn");
    EXPECT_EQ(OptionsHelper::Shake(), 1);
    EXPECT_EQ(OptionsHelper::Joystick(), 1);
    EXPECT_EQ(OptionsHelper::Shadow(), 1);
    Click(std::string(kShake) + "ToggleShakeOn");
    EXPECT_EQ(OptionsHelper::Shake(), 0);

    // Half the track sets the volume to 0.5, shown as 50%, which the mixer receives as 40 * 0.5 -
    // 40 = -20 dB.
    Click("Root/Image/TextMusic/Slider");  // the middle of the track
    EXPECT_EQ(TextAt("Root/Image/TextMusic/TextMusicValue"), "50%");
    EXPECT_FLOAT_EQ(OptionsHelper::Music(), 0.5f);
    float db = 0;
    ASSERT_TRUE(game::AudioManager::Instance()->AudioMixer->GetFloat("Music", db));
    EXPECT_NEAR(db, -20, 1e-4);

    Click("Root/Image/ButtonClose");
    EXPECT_FALSE(Window<OptionsWnd>::Exist());

    // The first world is still alive here, so the changes must already be in the file and cannot
    // wait for a shutdown.
    engine::World restarted;
    engine::World::Scope scope(restarted);
    restarted.Emplace<engine::Settings>(SettingsFile());
    // A first start with this memory would pick quality 2, so the 0 below comes from the file.
    restarted.Get<engine::Device>().systemMemoryMB = 8192;
    OptionsHelper::Init();
    EXPECT_EQ(OptionsHelper::Quality(), 0);
    EXPECT_EQ(OptionsHelper::Shake(), 0);
    EXPECT_EQ(OptionsHelper::Joystick(), 1);
    EXPECT_EQ(OptionsHelper::Shadow(), 1);
    EXPECT_FLOAT_EQ(OptionsHelper::Music(), 0.5f);
    // No click touched this volume, so it keeps the default across the restart.
    EXPECT_FLOAT_EQ(OptionsHelper::SoundEffect(), 0.85f);
}

TEST_F(OptionsWindow, EveryQualityToggleTipsOnlyWhenItChangesTheQuality) {
    Launch(2048);  // medium
    OpenWindow();
    struct Case {
        const char* toggle;
        int quality;
        bool tip;
    };
    // The cases build on each other and must keep their order. From 1 the quality goes 1, 2, 2, 0,
    // 1, and a tip is due only at the three steps where the number changes.
    for (Case c : {Case{"ToggleMediumQuality", 1, false}, Case{"ToggleHightQuality", 2, true},
                   Case{"ToggleHightQuality", 2, false}, Case{"ToggleLowQuality", 0, true},
                   Case{"ToggleMediumQuality", 1, true}}) {
        SCOPED_TRACE(c.toggle);
        // A tip window from an earlier case may still be open. Emptying its text makes sure that a
        // tip read after the click was set by that click.
        if (auto* tip = Window<game::MessageTipWnd>::Instance())
            tip->gameObject().GetComponent<engine::Text>("Root/ItemControl/TextName")->text.clear();
        Click(std::string(kQuality) + c.toggle);
        EXPECT_EQ(OptionsHelper::Quality(), c.quality);
        EXPECT_EQ(world.Get<engine::Settings>().GetInt("Quality"), c.quality);
        EXPECT_EQ(Tip() == kTip, c.tip);
    }
}

}  // namespace
