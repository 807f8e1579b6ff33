#pragma once
// The small records nested in table rows. Each row class names its own (ShopGoods::Coster,
// TaskBase::Reward ...), and all copies of one shape are alike, so the rows alias these.
#include <cstdint>
#include <string>

#include "engine/proto/Fields.h"

namespace game {

// A price: money sub type (EMoneyType) and amount. Text form "MoneyType:MoneyNum".
struct TablePrice {
    int32_t MoneyType = 0;
    int32_t MoneyNum = 0;
    std::string ToString() const { return std::to_string(MoneyType) + ":" + std::to_string(MoneyNum); }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&TablePrice::MoneyType>(1), Field<&TablePrice::MoneyNum>(2));
    }
};

// A reward: main type 1 money (sub type EMoneyType), 2 item (sub type the ItemBase id), and the
// amount. Its field numbers are those of the game server's Reward record, so a list of table rewards
// re-encodes into a list of Reward. Text form "MainType:SubType:Number".
struct TableReward {
    int32_t MainType = 0;
    int32_t SubType = 0;
    int32_t Number = 0;
    std::string ToString() const {
        return std::to_string(MainType) + ":" + std::to_string(SubType) + ":" + std::to_string(Number);
    }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&TableReward::MainType>(1), Field<&TableReward::SubType>(2),
                      Field<&TableReward::Number>(3));
    }
};

// What kind of thing a reward is, without the amount. Text form "MainType:SubType".
struct TableRewardKind {
    int32_t MainType = 0;
    int32_t SubType = 0;
    std::string ToString() const { return std::to_string(MainType) + ":" + std::to_string(SubType); }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&TableRewardKind::MainType>(1), Field<&TableRewardKind::SubType>(2));
    }
};

// An inclusive range of amounts. Text form "Min:Max".
struct TableRange {
    int32_t Min = 0;
    int32_t Max = 0;
    std::string ToString() const { return std::to_string(Min) + ":" + std::to_string(Max); }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&TableRange::Min>(1), Field<&TableRange::Max>(2));
    }
};

}  // namespace game
