#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The loading screen of a scene change, on the Loading layer: the mode picture of the level being
// loaded and a new tip every 3 s. It survives the change's closing of the ordinary windows and the
// scene load, and fades out when the level is ready.
class LoadingWnd : public BaseWindow {
public:
    static constexpr float kTipPeriod = 3.0f;
    static constexpr float kFadeOut = 0.3f;

    void Awake() override;
    void Start() override;
    // A tip drawn from every row of the tips table; nothing when the table is empty.
    void Init();
    // Fades out, then closes.
    void OnClickButtonClose() override;

private:
    engine::Ref<engine::Text> mTextTip;
    engine::Ref<engine::CanvasGroup> mCanvasGroup;
    engine::Ref<engine::GameObject> mImageBounty, mImageCrystal, mImageCarry;
};

}  // namespace game
