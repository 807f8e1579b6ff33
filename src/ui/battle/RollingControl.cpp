/*
 * Drives the roll button. Strength and cooldown are pushed in through BindStrength and SetCD and
 * kept only as image fills, and a press reads the cooldown back from its fill before it rolls the
 * hero and starts the HUD's public cooldown.
 */
#include "src/ui/battle/RollingControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/framework/Window.h"
#include "src/units/Unit.h"
#include "src/units/UnitManager.h"

namespace game {
namespace {
const auto kRollingControl = engine::Reflect<RollingControl>("RollingControl").Base<engine::Behaviour>();
}  // namespace

void RollingControl::Awake() {
    engine::GameObject& go = gameObject();
    mImageRollingFill = go.GetComponent<engine::Image>("ImageRollingFill");
    mImageRollingCDFill = go.GetComponent<engine::Image>("ImageRollingCDFill");
    if (engine::Transform* fx = go.transform().Find("FxSkill")) mFxSkill = &fx->gameObject();
}

void RollingControl::BindStrength(int strength) {
    if (engine::Image* fill = mImageRollingFill.Get())
        fill->fillAmount(static_cast<float>(strength) / 100.0f);
    // At 50 strength the bar is half full and the effect is on; at 49 it is off.
    if (engine::GameObject* fx = mFxSkill.Get()) fx->SetActive(strength >= kRollCost);
}

void RollingControl::SetCD(float value) {
    if (engine::Image* cd = mImageRollingCDFill.Get()) cd->fillAmount(value);
}

// The public cooldown starts whether or not the hero had the strength to roll.
void RollingControl::OnPointerDown(engine::PointerEventData&) {
    engine::Image* cd = mImageRollingCDFill.Get();
    // A fill above 0 means the cooldown still runs, so the press is ignored. Without the image
    // nothing holds it back.
    if (cd && cd->fillAmount() > 0) return;
    const auto local = UnitManager::Instance().LocalPlayer();
    // Leaves before the cooldown starts, so a press with no living hero costs nothing.
    if (!local || local->Dead()) return;
    local->UseRolling();
    if (Window<FightMainWnd>::Exist()) Window<FightMainWnd>::Instance()->SetPublicCD();
}

}  // namespace game
