#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/proto/Fields.h"
#include "src/records/rows/TableShapes.h"

namespace game {

// One loot-box outcome. The server draws it and names it by ID; the client only presents it. Key ID.
struct LootBoxBase {
    using RewardType = TableRewardKind;
    using RewardNumber = TableRange;

    int32_t ID = 0;
    std::shared_ptr<RewardType> Rewards;
    std::shared_ptr<RewardNumber> Number;
    int32_t Weight = 0;
    int32_t Quality = 0;
    std::string Fx;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&LootBoxBase::ID>(1), Field<&LootBoxBase::Rewards>(2),
                      Field<&LootBoxBase::Number>(3), Field<&LootBoxBase::Weight>(4),
                      Field<&LootBoxBase::Quality>(5), Field<&LootBoxBase::Fx>(6));
    }
};

}  // namespace game
