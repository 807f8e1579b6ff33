// How a hero looks to this client: normal, translucent in grass (or while invisible by skill), or
// hidden from its enemies. The owning client's flags (in grass, seen, fired) come by the state stream.
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "src/core/ColorHelper.h"
#include "src/units/Player.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitManager.h"

namespace game {
namespace {

constexpr int kNormal = 1;
constexpr int kTranslucent = 2;
constexpr int kHidden = 3;

}  // namespace

void Player::RepeatingUpdate() {
    CheckGrass();
    CheckBadges();
    Unit::RepeatingUpdate();
}

void Player::CheckGrass() {
    int state = 0;
    if (ContainsSkill(ESkillType::YinMiQianXing)) {
        if (IsMine()) state = kTranslucent;
    } else if (!IsGrass) {
        state = kNormal;
    } else if (IsAppeared || IsMine() || IsObserved) {
        state = kTranslucent;
    }
    if (state == 0) {
        // Team mates see each other's hidden heroes through; enemies do not see them at all.
        const std::shared_ptr<Unit>& local = UnitManager::Instance().LocalPlayer();
        const game::UnitInfo* localInfo = local ? local->UnitInfo() : nullptr;
        const game::UnitInfo* info = UnitInfo();
        state = localInfo && info && localInfo->UnitCamp == info->UnitCamp ? kTranslucent : kHidden;
    }
    SetTransparency(state);
}

void Player::SetTransparency(int state) {
    if (OverheadBox* box = UnitNameBox()) box->SetActive(state != kHidden);
    if (engine::Transform* shadow = mShadow.Get()) shadow->gameObject().SetActive(state != kHidden);
    engine::GameObject* hero = SceneObject();
    if (!hero) return;
    for (engine::Renderer* renderer : hero->GetComponentsInChildren<engine::Renderer>(true)) {
        engine::GameObject& object = renderer->gameObject();
        // The hero's own object stays active whatever its look: hiding it would take the unit away.
        if (&object != hero) object.SetActive(state != kHidden);
        if (state == kHidden) continue;
        auto material = renderer->material();
        if (!material) continue;
        const bool normal = state == kNormal;
        material->SetColor("_Color",
                           normal ? ColorHelper::NormalUnitMainColor : ColorHelper::TranslucentUnitMainColor);
        material->SetColor("_OutlineColor", normal ? ColorHelper::NormalUnitOutlineColor
                                                   : ColorHelper::TranslucentUnitOutlineColor);
    }
}

}  // namespace game
