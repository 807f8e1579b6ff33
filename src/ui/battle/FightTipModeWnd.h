#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The goal line of a team mode in the middle of the screen, with the warm-up countdown under it. The
// team levels bind the goal once loading has finished; the HUD's clock step shows, hides and counts
// it down. The countdown's pulse is the tween animation of its template's text.
class FightTipModeWnd : public BaseWindow {
public:
    void Awake() override;
    void BindDesc(const std::string& desc);
    // The goal line on show.
    std::string Desc() const;
    // One step of the countdown: the seconds left, or "开始" at 0 and below, with its sound.
    void BindLeftTime(int leftTime);

private:
    engine::Ref<engine::Text> mTextDesc, mTextTime;
};

}  // namespace game
