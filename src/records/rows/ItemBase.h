#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/proto/Fields.h"
#include "src/records/rows/ItemEnums.h"
#include "src/records/rows/TableShapes.h"

namespace game {

// One item of any kind: hero, weapon, skin, pet, cloak. A hero item's ID is also its UnitBase id;
// a pet item's UnitBase id is its ID - 1000. Key ID.
struct ItemBase {
    using Coster = TablePrice;

    int32_t ID = 0;
    std::string Name;
    std::string Desc;
    int32_t MainType = 0;  // EItemMain
    int32_t SubType = 0;   // EItemEquipSub for equipment
    int32_t Position = 0;  // a hero's role label: 1 tank .. 4 support
    std::string Icon;
    int32_t Quality = 0;  // EItemQuality
    std::string Model;
    int32_t ActionGround = 0;
    std::string AnimatorOverrideController;
    std::shared_ptr<Coster> Decomposition;
    int32_t Automatic = 0;  // firing mode 1..4; 4 goes in the second weapon slot
    int32_t AcrType = 0;    // aim indicator: 1 sector, 2 arc
    int32_t AcrAngle = 0;
    int32_t SelfViewRange = 0;
    int32_t ATK = 0;
    int32_t HEA = 0;
    int32_t DEF = 0;
    int32_t SP = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ItemBase::ID>(1), Field<&ItemBase::Name>(2), Field<&ItemBase::Desc>(3),
                      Field<&ItemBase::MainType>(4), Field<&ItemBase::SubType>(5),
                      Field<&ItemBase::Position>(6), Field<&ItemBase::Icon>(7), Field<&ItemBase::Quality>(8),
                      Field<&ItemBase::Model>(9), Field<&ItemBase::ActionGround>(10),
                      Field<&ItemBase::AnimatorOverrideController>(11), Field<&ItemBase::Decomposition>(12),
                      Field<&ItemBase::Automatic>(13), Field<&ItemBase::AcrType>(14),
                      Field<&ItemBase::AcrAngle>(15), Field<&ItemBase::SelfViewRange>(16),
                      Field<&ItemBase::ATK>(17), Field<&ItemBase::HEA>(18), Field<&ItemBase::DEF>(19),
                      Field<&ItemBase::SP>(20));
    }
};

}  // namespace game
