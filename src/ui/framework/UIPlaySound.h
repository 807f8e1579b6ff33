#pragma once
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Makes a UI element sound: on a click (with the press effect "Fx_UI_Press" where the finger
// touched), when it is shown, or when it is hidden.
class UIPlaySound : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    enum class ETrigger { OnClick = 0, OnEnable = 1, OnDisable = 2 };

    static constexpr const char* kPressEffect = "Fx_UI_Press";
    static constexpr float kPressEffectLife = 3;

    std::string SoundName;
    ETrigger Trigger = ETrigger::OnClick;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    void Play() const;
    engine::FireAndForget ShowPressEffect(engine::Vector3 position);
};

}  // namespace game
