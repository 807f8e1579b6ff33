#pragma once
// Stand-in: the component on every unit's object template, as far as the lobby's model preview reads
// it: it makes its Unit when the object is created, a Player for a hero. The units bring the real
// class.
#include <memory>

#include "engine/core/Behaviour.h"
#include "src/units/Unit.h"

namespace game {

enum class EUnitType : int { NONE = 0, PLAYER = 1, MONSTER = 2, PET = 3 };

class UnitInfo : public engine::Behaviour {
public:
    EUnitType UnitType = EUnitType::NONE;
    const std::shared_ptr<game::Unit>& Unit() const { return mUnit; }
    void Awake() override;

private:
    std::shared_ptr<game::Unit> mUnit;
};

}  // namespace game
