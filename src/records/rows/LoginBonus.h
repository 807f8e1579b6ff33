#pragma once
// The two login reward tables: per login day, and per cumulative login day. Same shape.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/rows/TableShapes.h"

namespace game {

// The reward of one login day. Key Day.
struct LoginBonus {
    using Reward = TableReward;

    int32_t Day = 0;
    std::string Name;
    std::vector<Reward> Rewards;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&LoginBonus::Day>(1), Field<&LoginBonus::Name>(2),
                      Field<&LoginBonus::Rewards>(3));
    }
};

// One step of the cumulative login reward, counted in cumulative login days. Key Day.
struct LoginCumulative {
    using Reward = TableReward;

    int32_t Day = 0;
    std::string Name;
    std::vector<Reward> Rewards;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&LoginCumulative::Day>(1), Field<&LoginCumulative::Name>(2),
                      Field<&LoginCumulative::Rewards>(3));
    }
};

}  // namespace game
