#pragma once
// The day's tasks of an account (reply of request 17).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"
#include "src/records/Enums.h"

namespace game {

struct TaskData : ICommand {
    std::int32_t ID = 0;  // TaskBase id
    TaskState State = TaskState::TS_Underway;
    std::int32_t Value = 0;  // progress

    TaskData() = default;
    TaskData(std::int32_t id, TaskState state, std::int32_t value) : ID(id), State(state), Value(value) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&TaskData::ID>(1), Field<&TaskData::State>(2), Field<&TaskData::Value>(3));
    }
};

struct TaskListData : ICommand {
    std::string Account;
    std::int64_t LastResetTime = 0;  // seconds since 1970-01-01 UTC
    std::vector<TaskData> Dailys;
    std::int32_t FinTaskNum = 0;  // tasks whose reward was taken
    bool IsPickupReward = false;  // the activity reward was taken
    std::int32_t GotTaskNum = 0;

    // Starts a new day at localSecond (the local clock's seconds since the epoch). The server owns the
    // reset; the client never calls this, a stand-in server may.
    void Reset(std::int64_t localSecond) {
        LastResetTime = localSecond;
        Dailys = {};
        FinTaskNum = 0;
        GotTaskNum = 0;
        IsPickupReward = false;
    }

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&TaskListData::Account>(1), Field<&TaskListData::LastResetTime>(2),
                      Field<&TaskListData::Dailys>(3), Field<&TaskListData::FinTaskNum>(4),
                      Field<&TaskListData::IsPickupReward>(5), Field<&TaskListData::GotTaskNum>(6));
    }
};

}  // namespace game
