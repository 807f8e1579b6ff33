#include "src/units/UnitInfo.h"

#include "engine/core/Reflect.h"
#include "src/units/Player.h"

namespace game {
namespace {
const auto kReg =
    engine::Reflect<UnitInfo>("UnitInfo").Base<engine::Behaviour>().Field("UnitType", &UnitInfo::UnitType);
}  // namespace

UnitInfo* Unit::Info() const {
    return static_cast<UnitInfo*>(mUnitInfo.Get());
}

void UnitInfo::Awake() {
    if (UnitType == EUnitType::PLAYER)
        mUnit = std::make_shared<Player>();
    else
        mUnit = std::make_shared<game::Unit>();
    mUnit->mUnitInfo = engine::Ref<engine::Component>(this);
}

}  // namespace game
