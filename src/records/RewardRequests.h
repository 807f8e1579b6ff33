#pragma once
// Requests 17 to 22: the daily tasks and the two login rewards, each read then claimed.
#include <cstdint>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

// 17. Replied with TaskListData.
struct RequestTaskListDataCmd : RequestCmd {
    static constexpr auto ProtoFields() { return engine::proto::Fields(); }
};

// 18. A task's id, or 0 for the activity bar's reward (then the message is empty).
struct RequestPickupTaskRewardCmd : RequestCmd {
    std::int32_t ID = 0;

    RequestPickupTaskRewardCmd() = default;
    explicit RequestPickupTaskRewardCmd(std::int32_t id) : ID(id) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestPickupTaskRewardCmd::ID>(1));
    }
};

// 19. Replied with LoginData.
struct RequestLoginDataCmd : RequestCmd {
    static constexpr auto ProtoFields() { return engine::proto::Fields(); }
};

// 20. Claim the daily login reward of Day.
struct RequestRewardLoginCmd : RequestCmd {
    std::int32_t Day = 0;

    RequestRewardLoginCmd() = default;
    explicit RequestRewardLoginCmd(std::int32_t day) : Day(day) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestRewardLoginCmd::Day>(1));
    }
};

// 21. Replied with LoginCumulativeData.
struct RequestLoginCumulativeDataCmd : RequestCmd {
    static constexpr auto ProtoFields() { return engine::proto::Fields(); }
};

// 22. Claim the cumulative login reward of Day.
struct RequestRewardLoginCumulativeCmd : RequestCmd {
    std::int32_t Day = 0;

    RequestRewardLoginCumulativeCmd() = default;
    explicit RequestRewardLoginCumulativeCmd(std::int32_t day) : Day(day) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestRewardLoginCumulativeCmd::Day>(1));
    }
};

}  // namespace game
