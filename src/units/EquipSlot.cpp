/*
 * Registers the slot for reflection, exposing SubType by name but not EquipObject.
 */
#include "src/units/EquipSlot.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {

const auto kReg =
    engine::Reflect<EquipSlot>("EquipSlot").Base<engine::Behaviour>().Field("SubType", &EquipSlot::SubType);

}  // namespace
}  // namespace game
