#pragma once
// The match scoreboard, rebuilt on any client from the room's properties: every member publishes its
// own RankData under nickname + "Rank", and its team is the room's nickname + "Team". No server
// keeps it. The rebuild is a function of the member list and the properties; UpdateRankData feeds it
// the current room and stores the result in SceneHelper's lists.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/net/Value.h"
#include "src/core/Hook.h"
#include "src/records/RoomRecords.h"

namespace game {

// The column a team mode sums per team: the bounty paid out (bounty mode) or the crystals carried
// (crystal mode); the other modes keep no team sums.
enum class ETeamSum {
    None,
    Bountyrs,
    Crystals,
};

class Scoreboard {
public:
    Scoreboard() = delete;

    // A RankData is a few names and counters; a larger value is no honest one.
    static constexpr std::size_t kMaxRankBytes = 4096;

    // The published rows in member order, each with the team its member has in the room (whatever
    // team the record itself carries). A member without its "Rank" value is skipped; so is one whose
    // value is not a RankData encoding within kMaxRankBytes (logged: peers write these).
    static std::vector<RankData> ReadRanks(const std::vector<std::string>& nicknames,
                                           const engine::net::PropertyTable& room);
    // One entry per team other than None in the order teams first appear in `ranks`, adding the
    // column of `sum`.
    static std::vector<RankTeamData> SumTeams(const std::vector<RankData>& ranks, ETeamSum sum);
    // The whole rebuild: the rows, sorted highest score first; the team sums replaced only when the
    // mode keeps them (the others leave `teams` as the last team mode left it).
    static void Rebuild(const std::vector<std::string>& nicknames, const engine::net::PropertyTable& room,
                        ETeamSum sum, std::vector<RankData>& ranks, std::vector<RankTeamData>& teams);

    // Rebuilds SceneHelper's lists from the current room; outside a battle room both keep what they
    // hold, so the result windows read the last standings after leaving.
    static void UpdateRankData();
    // Which column the running mode sums; the team levels answer it.
    static Hook<ETeamSum()>& TeamSumMode() {
        static Hook<ETeamSum()> hook;
        return hook;
    }
};

}  // namespace game
