#pragma once
#include <cstdint>
#include <string>

#include "engine/proto/Fields.h"
#include "src/records/rows/LevelEnums.h"

namespace game {

// One star objective (Order 1 to 3) of a PvE level. Key (ID, Order): the level id and the order.
struct InstanceTarget {
    int32_t ID = 0;
    int32_t Order = 0;
    int32_t Type = 0;  // ETargetType
    int32_t Value = 0;
    int32_t Value2 = 0;
    std::string Desc;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&InstanceTarget::ID>(1), Field<&InstanceTarget::Order>(2),
                      Field<&InstanceTarget::Type>(3), Field<&InstanceTarget::Value>(4),
                      Field<&InstanceTarget::Value2>(5), Field<&InstanceTarget::Desc>(6));
    }
};

}  // namespace game
