/*
 * Shows a picture for the current level type and keeps changing the tip until the screen is
 * closed. Awake finds the children, Start picks the picture and starts the repeating Init, and
 * OnClickButtonClose fades the whole root before closing the window. The lookups are kept as Refs
 * and checked at each use, so a template lacking a part still works without it.
 */
#include "src/ui/framework/LoadingWnd.h"

#include "engine/core/Reflect.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tweens.h"
#include "src/core/KestrumTools.h"
#include "src/core/SceneHelper.h"
#include "src/records/rows/LevelEnums.h"
#include "src/data/MixTables.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<LoadingWnd>("LoadingWnd")
                      .Base<BaseWindow>()
                      .Method("Init", &LoadingWnd::Init)
                      .Method("OnClickButtonClose", &LoadingWnd::OnClickButtonClose);

engine::GameObject* Child(engine::Component& self, const char* path) {
    engine::Transform* t = self.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

void LoadingWnd::Awake() {
    mTextTip = KestrumTools::GetComponent<engine::Text>(*this, "Root/TextTip");
    mCanvasGroup = KestrumTools::GetComponent<engine::CanvasGroup>(*this, "Root");
    mImageBounty = Child(*this, "Root/ImageBounty");
    mImageCrystal = Child(*this, "Root/ImageCrystal");
    mImageCarry = Child(*this, "Root/ImageCarry");
}

void LoadingWnd::Start() {
    engine::GameObject* picture = nullptr;
    switch (static_cast<ELevelType>(SceneHelper::CurrentScene().Type)) {
        case ELevelType::OnlineCarry:
            picture = mImageCarry.Get();
            break;
        case ELevelType::OnlineCrystal:
            picture = mImageCrystal.Get();
            break;
        case ELevelType::OnlineBounty:
            picture = mImageBounty.Get();
            break;
        // Other level types show no picture. The chosen one is only switched on and the rest are
        // never switched off here, so the template has to keep all three inactive.
        default:
            break;
    }
    if (picture) picture->SetActive(true);
    // The first tip comes with no delay, then one every kTipPeriod. Init is called by name, so the
    // string must match the name registered in kReg.
    InvokeRepeating("Init", 0, kTipPeriod);
}

void LoadingWnd::Init() {
    const auto& tips = LoadingTipsManager::Instance().GetAllItem();
    if (tips.empty()) return;
    // The size serves as an exclusive upper bound: 5 rows give an index from 0 to 4. The same tip
    // may come up twice running.
    int index = GetWorld().Get<engine::Random>().Range(0, static_cast<int>(tips.size()));
    if (engine::Text* text = mTextTip.Get()) text->text = tips[static_cast<std::size_t>(index)].Tip;
}

void LoadingWnd::OnClickButtonClose() {
    BaseWindow::OnClickButtonClose();
    engine::CanvasGroup* group = mCanvasGroup.Get();
    // Without a group there is nothing to fade, and no completion callback would come to close the
    // window.
    if (!group) {
        Window<LoadingWnd>::CloseSelf(*this);
        return;
    }
    // The window may be gone by the time the fade completes, so the callback holds a Ref and not
    // this.
    engine::Ref<LoadingWnd> self(this);
    engine::Tweens::Fade(*group, 0, kFadeOut)
        ->SetEase(engine::Ease::InOutQuad)
        .SetId(TweenID())
        .OnComplete([self] {
            if (LoadingWnd* window = self.Get()) Window<LoadingWnd>::CloseSelf(*window);
        });
}

}  // namespace game
