#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/rows/TableShapes.h"

namespace game {

// One daily task. Desc is a format text whose {0} is Param, the target count. Key ID.
struct TaskBase {
    using Reward = TableReward;

    int32_t ID = 0;
    std::string Name;
    std::string Desc;
    int32_t Weight = 0;
    int32_t Condition = 0;
    int32_t Param = 0;
    std::vector<Reward> Rewards;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&TaskBase::ID>(1), Field<&TaskBase::Name>(2), Field<&TaskBase::Desc>(3),
                      Field<&TaskBase::Weight>(4), Field<&TaskBase::Condition>(5), Field<&TaskBase::Param>(6),
                      Field<&TaskBase::Rewards>(7));
    }
};

}  // namespace game
