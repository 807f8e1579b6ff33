#pragma once
// The roll button of the battle HUD: a press rolls the local hero when the public cooldown is free.
// Its fill shows the hero's strength (a roll costs 50 of 100) and its effect whether one is affordable.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class RollingControl : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    static constexpr int kRollCost = 50;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    void BindStrength(int strength);
    void SetCD(float value);

private:
    engine::Ref<engine::Image> mImageRollingFill;
    engine::Ref<engine::Image> mImageRollingCDFill;
    engine::Ref<engine::GameObject> mFxSkill;
};

}  // namespace game
