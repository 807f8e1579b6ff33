#include "server/game/ReportBounds.h"

#include <algorithm>
#include <set>

#include "src/records/rows/LevelEnums.h"

namespace tumbleroo::server {
namespace {

bool AtMost(int32_t claimed, int32_t shown) {
    return claimed >= 0 && claimed <= shown;
}

// The counts a report copies from the player's row. The row may have grown after the client read
// it (it is taken when the player leaves), never shrunk, so the report may show less, not more.
bool CountsWithin(int32_t fraction, int32_t kills, int32_t deaths, int32_t assists,
                  const game::RankData& own) {
    return AtMost(fraction, own.Fraction) && AtMost(kills, own.KillerCount) &&
           AtMost(deaths, own.DeadCount) && AtMost(assists, own.AssistsCount);
}

// Ties go to whoever the client's sort leaves first, which the server cannot see: any player tied
// for the lead may claim it.
template <class Key>
bool Leads(const FinishedMatch& m, Key key) {
    return std::all_of(m.board.begin(), m.board.end(),
                       [&](const game::RankData& row) { return key(row) <= key(m.own); });
}

bool RankWithin(int32_t rank, const FinishedMatch& m) {
    return rank >= 1 && static_cast<size_t>(rank) <= std::max<size_t>(1, m.board.size());
}

}  // namespace

bool WithinMatch(const game::RequestBattleFinishedCmd& r, const FinishedMatch& m,
                 const game::LevelSetup& level) {
    if (m.end != MatchEnd::Battle || r.LevelID != m.level || r.Damage < 0 || !RankWithin(r.Rank, m))
        return false;
    if (!CountsWithin(r.Fraction, r.KillerCount, r.DeadCount, r.AssistsCount, m.own)) return false;
    if (r.IsMvp && !Leads(m, [](const game::RankData& row) { return row.Fraction; })) return false;
    if (r.IsKiller && !Leads(m, [](const game::RankData& row) { return row.KillerCount; })) return false;
    if (r.IsAssists && !Leads(m, [](const game::RankData& row) { return row.AssistsCount; })) return false;
    const auto type = static_cast<game::ELevelType>(level.Type);
    if (type == game::ELevelType::OnlineTurbulence) return true;  // every free-for-all report is a win
    if (type < game::ELevelType::OnlineBounty || type > game::ELevelType::OnlineCarry) return false;
    return !r.IsWin || (m.winner != game::ETeam::None && m.winner == m.team);
}

bool WithinPvE(const game::RequestDareFinishedCmd& r, const FinishedMatch& m, const GameTables& tables) {
    if (m.end != MatchEnd::PvEWin || r.LevelID != m.level || !RankWithin(r.Rank, m)) return false;
    if (!CountsWithin(r.Fraction, r.KillerCount, r.DeadCount, r.AssistsCount, m.own)) return false;
    std::set<int32_t> seen;
    return std::all_of(r.Targets.begin(), r.Targets.end(), [&](int32_t order) {
        return seen.insert(order).second && tables.HasTarget(r.LevelID, order);
    });
}

}  // namespace tumbleroo::server
