#pragma once
// What the units show on the overhead box they borrow (ui/battle's UnitNameBox is the one box there
// is): the units drive it through these operations without knowing the battle interface. The box
// reads back only its owner's visibility and death.
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "src/combat/ECombatResult.h"
#include "src/combat/EInfoPopupType.h"
#include "src/units/EUnitCamp.h"

namespace game {

class OverheadBox : public engine::Behaviour {
public:
    virtual void SetName(const std::string& text) = 0;
    virtual void SetHP(int min, int max) = 0;
    virtual void SetUnitCamp(EUnitCamp unitCamp) = 0;
    // Seconds the box stays shown after a hit; below 0 it is always shown.
    virtual void SetShowTime(int showTime) = 0;
    virtual void UpdateShowTime() = 0;
    virtual void SetActive(bool value) = 0;
    virtual engine::FireAndForget SetLevel(int level) = 0;
    virtual void SetReload(float normalizedTime) = 0;
    virtual void SetEmo(const std::string& text) = 0;
    virtual void SetStar(int count) = 0;
    virtual void SetCrystal(int count) = 0;
    virtual void SetMvp(bool state) = 0;
    virtual void OnInfoPopup(ECombatResult result, int num) = 0;
    virtual void OnInfoPopup(EInfoPopupType type, int num) = 0;
};

}  // namespace game
