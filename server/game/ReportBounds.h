#pragma once
// Whether a match or PvE report stays within the finished match it claims: every count at most what
// the player's own scoreboard row showed, the awards only for a player who led the board, a win
// only for the winning team, objectives only of that level.
#include "server/game/GameTables.h"
#include "server/game/MatchLedger.h"
#include "src/records/MatchRequests.h"

namespace tumbleroo::server {

bool WithinMatch(const game::RequestBattleFinishedCmd& report, const FinishedMatch& match,
                 const game::LevelSetup& level);
bool WithinPvE(const game::RequestDareFinishedCmd& report, const FinishedMatch& match,
               const GameTables& tables);

}  // namespace tumbleroo::server
