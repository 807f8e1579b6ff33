#pragma once
// What a match result window computes from the last scoreboard: the award winners, the local
// player's report to the game server and the texts of the result row and the scoreboard title. Each
// is a function of its inputs, so the windows only place the results.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/records/ETeam.h"
#include "src/records/MatchRequests.h"
#include "src/records/RoomRecords.h"
#include "src/records/rows/LevelSetup.h"
#include "src/ui/battle/Scoreboard.h"

namespace game {

// The three award winners, copied out of the list: the picks sort the list under them.
struct AwardPicks {
    RankData Killer, Assists, Mvp;
};

// What the local hero counted in this match, beyond its scoreboard row.
struct LocalCounts {
    int Damage = 0;
    std::map<int, int> Drops;    // pickup kind to count
    std::map<int, int> UpSkill;  // skill id to level
    int UseSkillCount = 0;
};

// The result row of the preview: its text and the reward list whose first amount it shows.
struct ResultRow {
    std::string Desc;
    const std::vector<LevelSetup::Reward>* Rewards = nullptr;
};

class BattleReport {
public:
    BattleReport() = delete;

    // The position of the first row of that name, if any.
    static std::optional<std::size_t> FindRow(const std::vector<RankData>& list, const std::string& name);
    // Best killer, best assister, then MVP, each by the scoreboard's in-place sort: a tie goes to the
    // row first in the order the previous pick left. The list ends in score order. An empty list
    // yields empty rows.
    static AwardPicks PickAwards(std::vector<RankData>& list);
    // The report of the player named accountName, whose row is local, from the list in its final order.
    static RequestBattleFinishedCmd Fill(const std::vector<RankData>& list, const RankData& local,
                                         const AwardPicks& awards, const std::string& accountName, bool isWin,
                                         int levelID, int role, const LocalCounts& counts);

    // The first amount of a reward list, or none for an empty one.
    static std::optional<int> FirstAmount(const std::vector<LevelSetup::Reward>& rewards);
    // The team windows' result row: a win or a loss.
    static ResultRow TeamRow(const LevelSetup& level, bool isWin);
    // The free-for-all's result row by place; none past the sixth place (the template's own texts).
    static std::optional<ResultRow> PlaceRow(const LevelSetup& level, int rank);

    // The title of the crystal and bounty scoreboards: own team's score, the result, the other team's
    // score. The crystal mode credits each team with its own entry, the bounty mode with the other
    // team's (the bounty its players lost). A missing entry counts 0; a local team other than Red and
    // Blue has no title.
    static std::optional<std::string> ScoreTitle(ETeamSum mode, ETeam localTeam,
                                                 const std::vector<RankTeamData>& teams, bool isWin);
    // The capture-point scoreboard's title.
    static std::string CarryTitle(bool isWin);
};

}  // namespace game
