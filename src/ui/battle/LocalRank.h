#pragma once
// This client's own match record, as its hero publishes it in the room (nickname + "Rank").
#include <optional>

#include "src/records/RoomRecords.h"

namespace game {

struct LocalRank {
    LocalRank() = delete;
    // None outside a room or before the record is published (or when it does not decode).
    static std::optional<RankData> Read();
};

}  // namespace game
