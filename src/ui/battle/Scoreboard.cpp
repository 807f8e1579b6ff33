/*
 * Turns the room's property table into the sorted player rows and the per-team sums that the HUD
 * and result windows read. UpdateRankData gathers the members' nicknames and hands them with the
 * room's properties to Rebuild, which decodes the rows, sorts them by score and then sums the
 * teams from the sorted rows. The steps below UpdateRankData work only on their arguments; it
 * alone touches the network service and SceneHelper's shared lists.
 */
#include "src/ui/battle/Scoreboard.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/proto/Codec.h"
#include "src/core/SceneHelper.h"
#include "src/net/NetworkManager.h"
#include "src/net/session/RoomKeys.h"
#include "src/net/session/TeamExtensions.h"

namespace game {

std::vector<RankData> Scoreboard::ReadRanks(const std::vector<std::string>& nicknames,
                                            const engine::net::PropertyTable& room) {
    std::vector<RankData> ranks;
    for (const std::string& nickname : nicknames) {
        auto it = room.find(nickname + RoomKeys::Rank);
        if (it == room.end()) continue;
        const auto* bytes = it->second.Get<engine::net::Bytes>();
        if (!bytes) {
            engine::Log::Warning("SceneHelper: [{0}]的Rank不是字节数组: {1}", nickname,
                                 it->second.ToString());
            continue;
        }
        engine::proto::DecodeOptions options;
        // The cap goes to the decoder, so an oversized value comes back as a failed result and
        // takes the logged skip below.
        options.MaxBytes = kMaxRankBytes;
        RankData rank;
        auto result = engine::proto::Decode(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), rank, options);
        if (!result) {
            engine::Log::Warning("SceneHelper: [{0}]的Rank无法解析: {1}", nickname, result.Error);
            continue;
        }
        // Set after decoding, so the room's team replaces whatever the peer wrote into its own
        // record.
        rank.Team = TeamExtensions::TeamIn(room, nickname);
        ranks.push_back(std::move(rank));
    }
    return ranks;
}

// Rows of teams A, B, A with 3, 5 and 4 in the chosen column give A 7, then B 5.
std::vector<RankTeamData> Scoreboard::SumTeams(const std::vector<RankData>& ranks, ETeamSum sum) {
    std::vector<RankTeamData> teams;
    if (sum == ETeamSum::None) return teams;
    // The column is picked once as a member pointer; past the None check above, anything but
    // Bountyrs means crystals.
    const std::int32_t RankData::*field =
        sum == ETeamSum::Bountyrs ? &RankData::Bountyrs : &RankData::Crystals;
    for (const RankData& rank : ranks) {
        if (rank.Team == ETeam::None) continue;
        auto it = std::find_if(teams.begin(), teams.end(),
                               [&](const RankTeamData& t) { return t.Team == rank.Team; });
        // Inserting may move the vector's storage, so the iterator is taken anew from insert.
        if (it == teams.end()) it = teams.insert(teams.end(), RankTeamData(rank.Team, 0));
        // Peers write the counters: a sum past the int range stops at its end instead of wrapping.
        it->Fraction = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{it->Fraction} + rank.*field, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
    }
    return teams;
}

void Scoreboard::Rebuild(const std::vector<std::string>& nicknames, const engine::net::PropertyTable& room,
                         ETeamSum sum, std::vector<RankData>& ranks, std::vector<RankTeamData>& teams) {
    ranks = ReadRanks(nicknames, room);
    SceneHelper::SortDescending(ranks, &RankData::Fraction);
    // Summed after the sort, so the first team entry is that of the best-scoring player who has a
    // team.
    if (sum != ETeamSum::None) teams = SumTeams(ranks, sum);
}

void Scoreboard::UpdateRankData() {
    // Each early return comes before the lists are passed on, which is what keeps the last
    // standings readable after leaving.
    if (!NetworkManager::IsInGame()) return;
    auto* service = engine::World::Current().Find<engine::NetworkService>();
    const auto* room = service ? service->Client().CurrentRoom() : nullptr;
    if (!room) return;
    std::vector<std::string> nicknames;
    for (const auto* member : room->Players()) nicknames.push_back(member->nickname);
    Rebuild(nicknames, room->properties, TeamSumMode()(), SceneHelper::RankDataList(),
            SceneHelper::RankTeamDataList());
}

}  // namespace game
