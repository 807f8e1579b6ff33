#pragma once
// The events the kill feed and the kill-streak banner broadcast to every client of a room, each as
// the byte-array argument of its remote call.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/proto/Fields.h"

namespace game {

// One line of the kill feed: who killed whom.
struct KillerData {
    std::string AttackerName;  // may hold rich text (the air raid's red label)
    std::string DeadName;

    KillerData() = default;
    KillerData(std::string attackerName, std::string deadName)
        : AttackerName(std::move(attackerName)), DeadName(std::move(deadName)) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&KillerData::AttackerName>(1), Field<&KillerData::DeadName>(2));
    }
};

// One kill-streak banner.
struct ContinuousKillerData {
    static constexpr std::int32_t kStreak = 1;    // AttackerName is on a streak of Count kills
    static constexpr std::int32_t kShutdown = 2;  // AttackerName ended DeadName's streak

    std::int32_t Type = 0;
    std::string AttackerName;
    std::string DeadName;    // empty for a streak
    std::int32_t Count = 0;  // 0 for a shutdown

    ContinuousKillerData() = default;
    ContinuousKillerData(std::int32_t type, std::string attackerName, std::string deadName,
                         std::int32_t count)
        : Type(type), AttackerName(std::move(attackerName)), DeadName(std::move(deadName)), Count(count) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ContinuousKillerData::Type>(1), Field<&ContinuousKillerData::AttackerName>(2),
                      Field<&ContinuousKillerData::DeadName>(3), Field<&ContinuousKillerData::Count>(4));
    }
};

}  // namespace game
