#pragma once
// PvE progress of an account: one entry per level played, and the chapter rewards taken.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

struct PveRecordData : ICommand {
    std::int32_t ID = 0;                // level id
    std::vector<std::int32_t> Targets;  // objectives met
    std::int32_t LimitCount = 0;
    std::int32_t BuyCount = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&PveRecordData::ID>(1), Field<&PveRecordData::Targets>(2),
                      Field<&PveRecordData::LimitCount>(3), Field<&PveRecordData::BuyCount>(4));
    }
};

struct ChapterRewardInfo : ICommand {
    std::int32_t Chapter = 0;
    std::int32_t Index = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ChapterRewardInfo::Chapter>(1), Field<&ChapterRewardInfo::Index>(2));
    }
};

struct PveRecords : ICommand {
    // By level id, in the order of the bytes. An entry decoded without a value holds null.
    engine::proto::OrderedMap<std::int32_t, std::shared_ptr<PveRecordData>> List;
    std::vector<ChapterRewardInfo> TargetReward;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&PveRecords::List>(1), Field<&PveRecords::TargetReward>(2));
    }
};

}  // namespace game
