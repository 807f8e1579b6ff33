/*
 * Reads the room's properties for this client's nickname alone and returns the first record found.
 */
#include "src/ui/battle/LocalRank.h"

#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "src/ui/battle/Scoreboard.h"

namespace game {

std::optional<RankData> LocalRank::Read() {
    auto* service = engine::World::Current().Find<engine::NetworkService>();
    const auto* room = service ? service->Client().CurrentRoom() : nullptr;
    // A missing service also leaves room null, so service can be used without a test below.
    if (!room) return std::nullopt;
    std::vector<RankData> ranks = Scoreboard::ReadRanks({service->Client().Nickname()}, room->properties);
    if (ranks.empty()) return std::nullopt;
    return ranks.front();
}

}  // namespace game
