/*
 * Takes a sounding UI element through being shown, clicked and hidden, and checks which of these
 * plays a sound and what effect a click leaves behind. The fixture mounts the content, then builds
 * the window root and the audio, and keeps source 1 as the place where sounds are counted. Tests
 * activate the element themselves and read the outcome from that source, from the children of the
 * UI layer or from the log.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayerActions.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/framework/UIPlaySound.h"
#include "src/ui/framework/WindowRoot.h"
#include "tests/src/core/audio/ContentFixture.h"

namespace {

using game::UIPlaySound;
using Trigger = UIPlaySound::ETrigger;

class UIPlaySoundTest : public tumbleroo::test::ContentFixture {
protected:
    void SetUp() override {
        Mount();
        MakeWindowRoot();
        ui = MakeAudio().Source(1);
        Frame();
    }
    // A button-like element on the UI layer that sounds on the trigger.
    UIPlaySound& Element(Trigger trigger) {
        engine::GameObject& go = engine::GameObject::Create("ButtonSound");
        // Stays inactive while it is put together, so that an OnEnable element does not fire
        // before its sound name and trigger are set. The caller has to activate it.
        go.SetActive(false);
        go.transform().SetParent(game::WindowRoot::UI(), false);
        go.AddComponent<engine::RectTransform>().sizeDelta({120, 60});
        go.AddComponent<engine::Image>();
        auto& sound = go.AddComponent<UIPlaySound>();
        sound.SoundName = "Audio_UI_Click";
        sound.Trigger = trigger;
        return sound;
    }
    // Stopping the source after counting keeps a sound from being counted twice: each call reports
    // only what started since the last one.
    std::size_t Heard() {
        Frame();
        std::size_t n = ui->PlayingOneShots().size();
        ui->Stop();
        return n;
    }
    int PressEffects() {
        int n = 0;
        for (engine::Transform* child : game::WindowRoot::UI()->children())
            if (child->gameObject().name() == "Fx_UI_Press" && !child->IsDestroying()) ++n;
        return n;
    }

    engine::AudioSource* ui = nullptr;
};

TEST_F(UIPlaySoundTest, EachTriggerSoundsOnItsOwnEventOnly) {
    struct Case {
        Trigger trigger;
        std::size_t onShow, onClick, onHide;
    };
    for (Case c : {Case{Trigger::OnClick, 0, 1, 0}, Case{Trigger::OnEnable, 1, 0, 0},
                   Case{Trigger::OnDisable, 0, 0, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.trigger));
        UIPlaySound& sound = Element(c.trigger);
        sound.gameObject().SetActive(true);
        EXPECT_EQ(Heard(), c.onShow);
        EXPECT_TRUE(engine::ui::Click(world, "WindowRoot/UI/ButtonSound"));
        EXPECT_EQ(Heard(), c.onClick);
        sound.gameObject().SetActive(false);
        EXPECT_EQ(Heard(), c.onHide);
        sound.gameObject().SetActive(true);  // every showing sounds again
        EXPECT_EQ(Heard(), c.onShow);
        world.Destroy(&sound.gameObject());
        // Outlasts the three seconds of a press effect and lets the destruction finish, so the
        // next case finds only its own ButtonSound at the clicked path.
        Run(3.5);
        ui->Stop();
    }
}

TEST_F(UIPlaySoundTest, AClickLeavesThePressEffectForThreeSeconds) {
    UIPlaySound& sound = Element(Trigger::OnClick);
    sound.gameObject().SetActive(true);
    sound.transform().localPosition({100, -50, 0});
    ASSERT_TRUE(engine::ui::Click(world, "WindowRoot/UI/ButtonSound"));
    ASSERT_TRUE(Until([&] { return PressEffects() == 1; }));
    engine::Transform* effect = game::WindowRoot::UI()->Find("Fx_UI_Press");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->position().x, sound.transform().position().x, 0.5);
    EXPECT_NEAR(effect->position().y, sound.transform().position().y, 0.5);
    // The effect lets clicks through: a second press, a second later, reaches the element again.
    Run(1);
    ASSERT_TRUE(engine::ui::Click(world, "WindowRoot/UI/ButtonSound"));
    // The presses are about 1 s apart. At 2.5 s both effects live, at 3.1 s only the second, and
    // at 4.1 s neither.
    Run(1.5);
    EXPECT_EQ(PressEffects(), 2);
    Run(0.6);  // three seconds after the first press
    EXPECT_EQ(PressEffects(), 1);
    Run(1);
    EXPECT_EQ(PressEffects(), 0);
}

TEST_F(UIPlaySoundTest, AMissingPressEffectStillSoundsAndIsLogged) {
    // The prefab has to go before the content is mounted again and before the click that would
    // load it.
    std::filesystem::remove(content / "resources/Fx/Fx_UI_Press.prefab.json");
    world.Get<engine::Resources>().Mount(content.Path());
    UIPlaySound& sound = Element(Trigger::OnClick);
    sound.gameObject().SetActive(true);
    ASSERT_TRUE(engine::ui::Click(world, "WindowRoot/UI/ButtonSound"));
    EXPECT_EQ(Heard(), 1u);
    Run(0.2);
    EXPECT_EQ(PressEffects(), 0);
    EXPECT_TRUE(world.LogContains("UIPlaySound"));
    EXPECT_TRUE(world.LogContains("Fx_UI_Press"));
}

}  // namespace
