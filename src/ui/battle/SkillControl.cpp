/*
 * Runs one skill button from press to recharge. BindSkill supplies the skill row; the pointer
 * handlers then pass through CheckCanUse, move the aim pad and end in UseSkill, which starts the
 * recharge tween, casts through the local player and starts the public cooldown. The two fill
 * images are more than decoration: their fill amounts are the only record of both cooldowns, and
 * CheckCanUse reads them back. The aim itself is shared through InputHelper, so ResetJoystick has
 * to clear it there as well as on screen.
 */
#include "src/ui/battle/SkillControl.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Sprite.h"
#include "src/data/UnitTables.h"
#include "src/records/rows/SkillBase.h"
#include "src/records/rows/UnitBase.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/InputBase.h"
#include "src/ui/framework/Window.h"
#include "src/units/InputHelper.h"
#include "src/units/Unit.h"
#include "src/units/UnitManager.h"

namespace game {
namespace {
const auto kSkillControl = engine::Reflect<SkillControl>("SkillControl")
                               .Base<engine::Behaviour>()
                               .Field("DragRadius", &SkillControl::DragRadius);

// The pet Bunny shortens every recharge.
constexpr float kBunnyCooldown = 0.8f;
}  // namespace

void SkillControl::Awake() {
    engine::GameObject& go = gameObject();
    mTextSkillName = go.GetComponent<engine::Text>("TextSkillName");
    mImageSkillIcon = engine::Ref<engine::Image>(go.GetComponent<engine::Image>("ImageSkillIcon"));
    mImageSkillFill = engine::Ref<engine::Image>(go.GetComponent<engine::Image>("ImageSkillFill"));
    mImageSkillCDFill = engine::Ref<engine::Image>(go.GetComponent<engine::Image>("ImageSkillCDFill"));
    if (engine::Transform* fx = go.transform().Find("FxSkill"))
        mFxSkill = engine::Ref<engine::GameObject>(&fx->gameObject());
    mJoystick = engine::Ref<engine::RectTransform>(go.GetComponent<engine::RectTransform>("Joystick"));
    mStick = engine::Ref<engine::RectTransform>(go.GetComponent<engine::RectTransform>("Joystick/Stick"));
    // The instance id gives each button its own tween id, so OnDisable stops this button's
    // recharge and no other's.
    mTweenID = std::to_string(GetInstanceID());
}

void SkillControl::OnDisable() {
    engine::Tweens::Kill(mTweenID);
    ResetJoystick();
}

// Both rows are checked before anything changes. The name is written at once, the icon only when
// its sprite has loaded.
engine::FireAndForget SkillControl::BindSkill(const SkillBase* skillBase) {
    if (!skillBase) co_return;
    const BuffBase* buff = BuffBaseManager::Instance().GetItem(skillBase->ID);
    if (!buff) co_return;
    ResetJoystick();
    mSkillBase = skillBase;
    if (engine::Text* name = mTextSkillName.Get()) name->text = buff->Name;
    // The button may be destroyed while the load is pending; the reference tells this after the
    // await, before any member is touched.
    engine::Ref<SkillControl> self(this);
    std::shared_ptr<engine::Sprite> sprite =
        co_await engine::World::Current().Get<engine::Resources>().LoadAsync<engine::Sprite>(buff->Icon);
    if (!self.Get()) co_return;
    if (engine::Image* icon = mImageSkillIcon.Get()) icon->sprite = sprite;
}

// True also promises that a skill is bound, so the callers read mSkillBase without a check of
// their own. A missing or dead hero clears the aim as a side effect; a refusal by a cooldown
// leaves it alone.
bool SkillControl::CheckCanUse() {
    if (!mSkillBase) return false;
    engine::Image* cd = mImageSkillCDFill.Get();
    if (cd && cd->fillAmount() > 0) return false;
    engine::Image* fill = mImageSkillFill.Get();
    // The two fills run in opposite directions: a recharge at 0.4 refuses, and so does a public
    // cooldown at 0.4.
    if (fill && fill->fillAmount() < 1) return false;
    const auto& local = UnitManager::Instance().LocalPlayer();
    if (local && !local->Dead()) return true;
    ResetJoystick();
    return false;
}

void SkillControl::OnPointerDown(engine::PointerEventData&) {
    if (!CheckCanUse()) return;
    if (mSkillBase->AcrType == 0) {
        UseSkill();
    } else if (mSkillBase->AcrType == 1) {
        if (engine::RectTransform* pad = mJoystick.Get()) pad->gameObject().SetActive(true);
        // The vector is zeroed before the press flag goes up, so a new aim does not begin with an
        // old direction.
        InputHelper::DeltaSkill({0, 0});
        InputHelper::IsPointerDownSkill() = true;
    }
}

void SkillControl::OnDrag(engine::PointerEventData& eventData) {
    // CheckCanUse must come first, since it is what rules out a null mSkillBase. It also closes
    // the pad if the hero dies during the drag.
    if (!CheckCanUse() || mSkillBase->AcrType != 1) return;
    engine::RectTransform* pad = mJoystick.Get();
    engine::RectTransform* stick = mStick.Get();
    if (pad && stick) DragStick(*pad, *stick, eventData, DragRadius, mGlobalStickPos);
    InputHelper::DeltaSkill(Coordinates());
}

// The aim is cleared on every release: a release during the public cooldown (or after the hero
// died) would otherwise leave the pad shown and the indicator aiming.
void SkillControl::OnPointerUp(engine::PointerEventData&) {
    // The skill fires while InputHelper still holds the aim; resetting first would zero the
    // vector.
    if (CheckCanUse() && mSkillBase->AcrType == 1) UseSkill();
    ResetJoystick();
}

engine::Vector2 SkillControl::Coordinates() {
    engine::RectTransform* stick = mStick.Get();
    return stick ? StickCoordinates(stick->anchoredPosition(), DragRadius) : engine::Vector2{};
}

void SkillControl::ResetJoystick() {
    if (engine::RectTransform* stick = mStick.Get()) stick->transform().localPosition({0, 0, 0});
    if (engine::RectTransform* pad = mJoystick.Get()) pad->gameObject().SetActive(false);
    InputHelper::DeltaSkill({0, 0});
    InputHelper::IsPointerDownSkill() = false;
}

void SkillControl::SetCD(float value) {
    if (!mSkillBase) return;
    if (engine::Image* cd = mImageSkillCDFill.Get()) cd->fillAmount(value);
}

// Both callers have passed CheckCanUse, so the skill is bound. With the pet Bunny a CD of 10
// recharges in 8.
void SkillControl::UseSkill() {
    float duration = static_cast<float>(mSkillBase->CD);
    const auto local = UnitManager::Instance().LocalPlayer();
    if (local && local->ContainsPet(EPetType::Bunny)) duration *= kBunnyCooldown;
    // The tween callbacks capture these references instead of the button, so one that runs after
    // the objects are gone does nothing.
    engine::Ref<engine::Image> fill = mImageSkillFill;
    engine::Ref<engine::GameObject> fx = mFxSkill;
    // Starting the fill from 0 is what locks the button: CheckCanUse refuses until the tween has
    // brought it back to 1.
    engine::Tweens::Float(0, 1, duration,
                          [fill](float value) {
                              if (engine::Image* image = fill.Get()) image->fillAmount(value);
                          })
        ->SetId(mTweenID)
        .OnStart([fx] {
            if (engine::GameObject* go = fx.Get()) go->SetActive(false);
        })
        .OnComplete([fx] {
            if (engine::GameObject* go = fx.Get()) go->SetActive(true);
        });
    if (local) local->UseSkill(mSkillBase->ID);
    if (Window<FightMainWnd>::Exist()) Window<FightMainWnd>::Instance()->SetPublicCD();
}

}  // namespace game
