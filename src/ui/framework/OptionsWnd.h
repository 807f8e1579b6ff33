#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The settings window: a toggle group per switch and a slider per volume. The template binds each
// toggle's change to its handler; a handler acts only for the toggle that was turned on, so the
// group turning its neighbour off changes nothing. Every change is stored at once.
class OptionsWnd : public BaseWindow {
public:
    static constexpr const char* kRestartTip = "部分效果<color=#FF0000FF>需要重启后生效</color>";

    // Sets every toggle and slider from the settings.
    void Init();

    void OnClickToggleLowQuality();
    void OnClickToggleMediumQuality();
    void OnClickToggleHightQuality();
    void OnClickToggleShakeOn();
    void OnClickToggleShakeOff();
    void OnClickToggleJoystickDynamic();
    void OnClickToggleJoystickFixed();
    void OnClickToggleShdaowOn();
    void OnClickToggleShdaowOff();
    void OnSliderMusicChange();
    void OnSliderSoundEffectChange();
    void OnClickButtonClose() override;

    void Awake() override;
    void Start() override;

private:
    static bool IsOn(const engine::Ref<engine::Toggle>& toggle);
    void ChooseQuality(const engine::Ref<engine::Toggle>& toggle, int quality);

    engine::Ref<engine::Toggle> mToggleHightQuality, mToggleMediumQuality, mToggleLowQuality;
    engine::Ref<engine::Toggle> mToggleShakeOn, mToggleShakeOff;
    engine::Ref<engine::Toggle> mToggleJoystickDynamic, mToggleJoystickFixed;
    engine::Ref<engine::Toggle> mToggleShdaowOn, mToggleShdaowOff;
    engine::Ref<engine::Slider> mSliderMusic, mSliderSoundEffect;
    engine::Ref<engine::Text> mTextMusicValue, mTextSoundEffectValue;
};

}  // namespace game
