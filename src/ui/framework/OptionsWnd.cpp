/*
 * Shows the stored options as toggles and sliders and passes each change straight to
 * OptionsHelper. Awake looks the controls up by path, then Start calls Init to bring them in line
 * with the stored values. After that the handlers named in kReg carry changes the other way. There
 * is no apply or cancel step, so closing has nothing to save or undo. The numbers used in Init and
 * in the handlers must agree, or a choice would come back as another one.
 */
#include "src/ui/framework/OptionsWnd.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/core/options/OptionsHelper.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<OptionsWnd>("OptionsWnd")
                      .Base<BaseWindow>()
                      .Method("OnClickToggleLowQuality", &OptionsWnd::OnClickToggleLowQuality)
                      .Method("OnClickToggleMediumQuality", &OptionsWnd::OnClickToggleMediumQuality)
                      .Method("OnClickToggleHightQuality", &OptionsWnd::OnClickToggleHightQuality)
                      .Method("OnClickToggleShakeOn", &OptionsWnd::OnClickToggleShakeOn)
                      .Method("OnClickToggleShakeOff", &OptionsWnd::OnClickToggleShakeOff)
                      .Method("OnClickToggleJoystickDynamic", &OptionsWnd::OnClickToggleJoystickDynamic)
                      .Method("OnClickToggleJoystickFixed", &OptionsWnd::OnClickToggleJoystickFixed)
                      .Method("OnClickToggleShdaowOn", &OptionsWnd::OnClickToggleShdaowOn)
                      .Method("OnClickToggleShdaowOff", &OptionsWnd::OnClickToggleShdaowOff)
                      .Method("OnSliderMusicChange", &OptionsWnd::OnSliderMusicChange)
                      .Method("OnSliderSoundEffectChange", &OptionsWnd::OnSliderSoundEffectChange);

// Toggles are found by these paths, so the spelling, ToggleGrounp and TextShdaow included, has to
// match the object names in the template.
constexpr const char* kQualityGroup = "Root/Image/TextQuality/ToggleGrounp/";
constexpr const char* kShakeGroup = "Root/Image/TextShake/ToggleGrounp/";
constexpr const char* kJoystickGroup = "Root/Image/TextJoystick/ToggleGrounp/";
constexpr const char* kShadowGroup = "Root/Image/TextShdaow/ToggleGrounp/";

// Only turns a toggle on; clearing the others in its group is not done here.
void TurnOn(const engine::Ref<engine::Toggle>& toggle) {
    if (engine::Toggle* t = toggle.Get()) t->isOn(true);
}

// "85%": the volume in whole per cent, to the nearest one.
void WriteValue(const engine::Ref<engine::Text>& text, float value) {
    // Rounding matters for values between steps: 0.678 shows as 68%, where a plain cast would give
    // 67%.
    if (engine::Text* t = text.Get()) t->text = engine::Log::Format("{0}%", std::lround(value * 100));
}

}  // namespace

void OptionsWnd::Awake() {
    // Joins group and name into one path. A toggle that is not found leaves an empty Ref, which
    // TurnOn skips and IsOn reads as off.
    auto toggle = [this](const char* group, const char* name) {
        return engine::Ref<engine::Toggle>(
            KestrumTools::GetComponent<engine::Toggle>(*this, std::string(group) + name));
    };
    mToggleHightQuality = toggle(kQualityGroup, "ToggleHightQuality");
    mToggleMediumQuality = toggle(kQualityGroup, "ToggleMediumQuality");
    mToggleLowQuality = toggle(kQualityGroup, "ToggleLowQuality");
    mToggleShakeOn = toggle(kShakeGroup, "ToggleShakeOn");
    mToggleShakeOff = toggle(kShakeGroup, "ToggleShakeOff");
    mToggleJoystickDynamic = toggle(kJoystickGroup, "ToggleJoystickDynamic");
    mToggleJoystickFixed = toggle(kJoystickGroup, "ToggleJoystickFixed");
    mToggleShdaowOn = toggle(kShadowGroup, "ToggleShdaowOn");
    mToggleShdaowOff = toggle(kShadowGroup, "ToggleShdaowOff");
    mSliderMusic = KestrumTools::GetComponent<engine::Slider>(*this, "Root/Image/TextMusic/Slider");
    mSliderSoundEffect =
        KestrumTools::GetComponent<engine::Slider>(*this, "Root/Image/TextSoundEffect/Slider");
    mTextMusicValue = KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/TextMusic/TextMusicValue");
    mTextSoundEffectValue =
        KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/TextSoundEffect/TextSoundEffectValue");
}

void OptionsWnd::Start() {
    Init();
}

// Turns stored numbers back into controls. A number outside the known cases leaves that group as
// the template has it.
void OptionsWnd::Init() {
    switch (OptionsHelper::Quality()) {
        case 2:
            TurnOn(mToggleHightQuality);
            break;
        case 1:
            TurnOn(mToggleMediumQuality);
            break;
        case 0:
            TurnOn(mToggleLowQuality);
            break;
        default:
            break;
    }
    // Shake counts the other way round from shadow: 0 is on and 1 is off.
    switch (OptionsHelper::Shake()) {
        case 0:
            TurnOn(mToggleShakeOn);
            break;
        case 1:
            TurnOn(mToggleShakeOff);
            break;
        default:
            break;
    }
    switch (OptionsHelper::Joystick()) {
        case 0:
            TurnOn(mToggleJoystickDynamic);
            break;
        case 1:
            TurnOn(mToggleJoystickFixed);
            break;
        default:
            break;
    }
    // Here 1 is on and 0 is off, so the shake cases cannot be copied for it.
    switch (OptionsHelper::Shadow()) {
        case 1:
            TurnOn(mToggleShdaowOn);
            break;
        case 0:
            TurnOn(mToggleShdaowOff);
            break;
        default:
            break;
    }
    // A slider already at the value fires no change, so the texts are written here as well.
    if (engine::Slider* s = mSliderMusic.Get()) s->value(OptionsHelper::Music());
    // Both the slider and the text take the stored value: 0.4 moves the slider to 0.4 and writes
    // 40%.
    WriteValue(mTextMusicValue, OptionsHelper::Music());
    if (engine::Slider* s = mSliderSoundEffect.Get()) s->value(OptionsHelper::SoundEffect());
    WriteValue(mTextSoundEffectValue, OptionsHelper::SoundEffect());
}

// Handlers ask this because a toggle can also report being switched off, and only the one now on
// may store its value.
bool OptionsWnd::IsOn(const engine::Ref<engine::Toggle>& toggle) {
    engine::Toggle* t = toggle.Get();
    return t && t->isOn();
}

// Stores a quality level only when it really changes. With 1 stored, the medium toggle going off
// stops at IsOn, and the high toggle going on shows the restart tip and stores 2. When Init turns
// on the toggle of the stored level, the values are equal, so opening the window shows no tip.
void OptionsWnd::ChooseQuality(const engine::Ref<engine::Toggle>& toggle, int quality) {
    if (!IsOn(toggle) || OptionsHelper::Quality() == quality) return;
    UIHelper::SetTip(kRestartTip);
    OptionsHelper::Quality(quality);
}

// The levels 0, 1 and 2 for low, medium and high are the ones Init switches on.
void OptionsWnd::OnClickToggleLowQuality() {
    ChooseQuality(mToggleLowQuality, 0);
}
void OptionsWnd::OnClickToggleMediumQuality() {
    ChooseQuality(mToggleMediumQuality, 1);
}
void OptionsWnd::OnClickToggleHightQuality() {
    ChooseQuality(mToggleHightQuality, 2);
}

// Shake, joystick and shadow store without comparing first, since writing the same value again
// shows no tip.
void OptionsWnd::OnClickToggleShakeOn() {
    if (IsOn(mToggleShakeOn)) OptionsHelper::Shake(0);
}
void OptionsWnd::OnClickToggleShakeOff() {
    if (IsOn(mToggleShakeOff)) OptionsHelper::Shake(1);
}
// Dynamic is 0 and fixed is 1, as Init reads them.
void OptionsWnd::OnClickToggleJoystickDynamic() {
    if (IsOn(mToggleJoystickDynamic)) OptionsHelper::Joystick(0);
}
void OptionsWnd::OnClickToggleJoystickFixed() {
    if (IsOn(mToggleJoystickFixed)) OptionsHelper::Joystick(1);
}
// On stores 1 here, unlike shake, where on stores 0.
void OptionsWnd::OnClickToggleShdaowOn() {
    if (IsOn(mToggleShdaowOn)) OptionsHelper::Shadow(1);
}
void OptionsWnd::OnClickToggleShdaowOff() {
    if (IsOn(mToggleShdaowOff)) OptionsHelper::Shadow(0);
}

// Runs on each change of the slider, so the text and the stored volume follow the handle as it is
// dragged.
void OptionsWnd::OnSliderMusicChange() {
    engine::Slider* slider = mSliderMusic.Get();
    if (!slider) return;
    // The text is taken from the slider and not from OptionsHelper, which still holds the previous
    // volume at this point.
    WriteValue(mTextMusicValue, slider->value());
    OptionsHelper::Music(slider->value());
}

// Works as the music handler does, on its own slider, text and stored value, so the two volumes
// stay independent.
void OptionsWnd::OnSliderSoundEffectChange() {
    engine::Slider* slider = mSliderSoundEffect.Get();
    if (!slider) return;
    WriteValue(mTextSoundEffectValue, slider->value());
    OptionsHelper::SoundEffect(slider->value());
}

void OptionsWnd::OnClickButtonClose() {
    // Closes by window type, where the message boxes pass their own instance to CloseSelf.
    Window<OptionsWnd>::Close();
}

}  // namespace game
