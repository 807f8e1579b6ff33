/*
 * Displays a mode's description and a countdown. It keeps no timer: the caller passes the seconds
 * left, and each BindLeftTime call shows one count with its sound.
 */
#include "src/ui/battle/FightTipModeWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/core/audio/AudioManager.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightTipModeWnd>("FightTipModeWnd")
                      .Base<BaseWindow>()
                      .Method("BindDesc", &FightTipModeWnd::BindDesc)
                      .Method("BindLeftTime", &FightTipModeWnd::BindLeftTime);
}  // namespace

void FightTipModeWnd::Awake() {
    mTextDesc = KestrumTools::GetComponent<engine::Text>(*this, "Root/TextDesc");
    mTextTime = KestrumTools::GetComponent<engine::Text>(*this, "Root/TextTime");
}

void FightTipModeWnd::BindDesc(const std::string& desc) {
    if (engine::Text* text = mTextDesc.Get()) text->text = desc;
}

std::string FightTipModeWnd::Desc() const {
    const engine::Text* text = mTextDesc.Get();
    return text ? text->text : std::string();
}

void FightTipModeWnd::BindLeftTime(int leftTime) {
    // Zero and below mean the start: 3 shows "3" with the beep, 0 shows the start word with the
    // start sound.
    const bool start = leftTime <= 0;
    if (engine::Text* text = mTextTime.Get()) {
        text->text = start ? "开始" : std::to_string(leftTime);
        // Replays the text's animation on each count.
        KestrumTools::DOReset(*text);
    }
    // Outside the text check, so the sound plays even when the label is missing.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUI(start ? "UI_Start" : "UI_Beep");
}

}  // namespace game
