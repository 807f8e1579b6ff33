#pragma once
// Reply records of the loot box (9), the rankings (10) and the lobby's red points (11).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

// What one loot box gave: the LootBoxBase row drawn and its reward (main type 2 is an item of SubType).
struct ReturnLootResult : RequestCmd {
    std::int32_t ID = 0;
    std::int32_t MainType = 0;
    std::int32_t SubType = 0;
    std::int32_t Number = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ReturnLootResult::ID>(1), Field<&ReturnLootResult::MainType>(2),
                      Field<&ReturnLootResult::SubType>(3), Field<&ReturnLootResult::Number>(4));
    }
};

// One row of a ranking.
struct RankItemData : ICommand {
    std::string ID;  // the account
    std::string Avatar;
    std::string Flags;
    std::string Name;
    std::int32_t Value = 0;  // the ranked value

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RankItemData::ID>(1), Field<&RankItemData::Avatar>(2),
                      Field<&RankItemData::Flags>(3), Field<&RankItemData::Name>(4),
                      Field<&RankItemData::Value>(5));
    }
};

struct ReturnRanksData : RequestCmd {
    std::shared_ptr<RankItemData> RankData;  // the asking player's own row; null when the reply has none
    std::vector<RankItemData> RankDataList;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ReturnRanksData::RankData>(1), Field<&ReturnRanksData::RankDataList>(2));
    }
};

// Which lobby markers to show: the task marker, and the reward marker for either login reward.
struct ReturnRedPoint : RequestCmd {
    bool TaskPoint = false;
    bool LoginBonusPoint = false;
    bool LoginCumulativePoint = false;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ReturnRedPoint::TaskPoint>(1), Field<&ReturnRedPoint::LoginBonusPoint>(2),
                      Field<&ReturnRedPoint::LoginCumulativePoint>(3));
    }
};

}  // namespace game
