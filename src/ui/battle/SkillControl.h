#pragma once
// A skill button of the battle HUD. A tap skill (AcrType 0) fires on press; an aimed skill (1) shows
// its aim pad on press, writes InputHelper's skill vector while the knob is dragged and fires on
// release. Two fills tell whether it may be used: its own recharge ("ImageSkillFill", 0 to 1, 1
// ready) and the public cooldown that every skill use and roll starts on all three buttons
// ("ImageSkillCDFill", 1 down to 0, 0 free).
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

struct SkillBase;

class SkillControl : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
public:
    int DragRadius = 200;  // the aim knob's travel

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Clears the aim: knob centred, pad hidden, skill vector and press flag off.
    virtual void ResetJoystick();
    virtual engine::Vector2 Coordinates();
    virtual bool CheckCanUse();

    // Binds the skill, named and drawn by the buff row of its id; without that row the button keeps
    // what it had.
    engine::FireAndForget BindSkill(const SkillBase* skillBase);
    // The public-cooldown fill; ignored before a skill is bound.
    void SetCD(float value);

    const SkillBase* Skill() const { return mSkillBase; }
    const std::string& TweenID() const { return mTweenID; }

private:
    void UseSkill();

    engine::Ref<engine::Text> mTextSkillName;
    engine::Ref<engine::Image> mImageSkillIcon;
    engine::Ref<engine::Image> mImageSkillFill;
    engine::Ref<engine::Image> mImageSkillCDFill;
    engine::Ref<engine::GameObject> mFxSkill;
    const SkillBase* mSkillBase = nullptr;
    engine::Ref<engine::RectTransform> mJoystick;
    engine::Ref<engine::RectTransform> mStick;
    engine::Vector3 mGlobalStickPos;
    std::string mTweenID;
};

}  // namespace game
