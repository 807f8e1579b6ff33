/*
 * Registers UnitInfo and, on Awake, creates the unit object for its type.
 */
#include "src/core/standin/Units.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReg =
    engine::Reflect<UnitInfo>("UnitInfo").Base<engine::Behaviour>().Field("UnitType", &UnitInfo::UnitType);
}  // namespace

void UnitInfo::Awake() {
    // UnitType must be set before Awake; a later change does not replace the unit.
    if (UnitType == EUnitType::PLAYER)
        mUnit = std::make_shared<Player>();
    else
        mUnit = std::make_shared<game::Unit>();
    mUnit->mUnitInfo = engine::Ref<UnitInfo>(this);
}

}  // namespace game
