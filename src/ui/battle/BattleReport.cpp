/*
 * Turns the last scoreboard into the match results: award winners, the report to the server, and
 * the texts of the result row and title. The award sorts reorder the caller's list, so PickAwards
 * has to run before Fill, which reads the rank from a row's position. TeamRow and PlaceRow return
 * pointers into the level passed in, so that level must outlive the ResultRow.
 */
#include "src/ui/battle/BattleReport.h"

#include "engine/core/Log.h"
#include "src/core/SceneHelper.h"

namespace game {
namespace {

constexpr const char* kWin = "胜利";
constexpr const char* kLose = "失败";

std::int32_t TeamFraction(const std::vector<RankTeamData>& teams, ETeam team) {
    for (const RankTeamData& entry : teams)
        if (entry.Team == team) return entry.Fraction;
    return 0;
}

}  // namespace

std::optional<std::size_t> BattleReport::FindRow(const std::vector<RankData>& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Name == name) return i;
    return std::nullopt;
}

// Example of a tie: A has 2 kills and 3 assists, B has 5 kills and 3 assists. The kill sort puts B
// first, so the tied assists award goes to B as well.
AwardPicks BattleReport::PickAwards(std::vector<RankData>& list) {
    AwardPicks picks;
    if (list.empty()) return picks;
    SceneHelper::SortDescending(list, &RankData::KillerCount);
    picks.Killer = list.front();
    SceneHelper::SortDescending(list, &RankData::AssistsCount);
    picks.Assists = list.front();
    SceneHelper::SortDescending(list, &RankData::Fraction);
    picks.Mvp = list.front();
    return picks;
}

RequestBattleFinishedCmd BattleReport::Fill(const std::vector<RankData>& list, const RankData& local,
                                            const AwardPicks& awards, const std::string& accountName,
                                            bool isWin, int levelID, int role, const LocalCounts& counts) {
    RequestBattleFinishedCmd report;
    report.LevelID = levelID;
    report.Name = local.Name;
    // Positions count from 0 and ranks from 1, so the third row reports rank 3. A name that is not
    // in the list is reported as rank 1.
    report.Rank = static_cast<std::int32_t>(FindRow(list, accountName).value_or(0) + 1);
    report.IsWin = isWin;
    // Winners are matched by name, and one player can hold all three awards.
    report.IsMvp = awards.Mvp.Name == accountName;
    report.IsKiller = awards.Killer.Name == accountName;
    report.IsAssists = awards.Assists.Name == accountName;
    report.Role = role;
    report.Fraction = local.Fraction;
    report.KillerCount = local.KillerCount;
    report.DeadCount = local.DeadCount;
    report.AssistsCount = local.AssistsCount;
    report.Damage = counts.Damage;
    for (const auto& [kind, count] : counts.Drops) report.Drops.InsertOrAssign(kind, count);
    for (const auto& [id, level] : counts.UpSkill) report.UpSkill.InsertOrAssign(id, level);
    report.UseSkillCount = counts.UseSkillCount;
    return report;
}

std::optional<int> BattleReport::FirstAmount(const std::vector<LevelSetup::Reward>& rewards) {
    if (rewards.empty()) return std::nullopt;
    return rewards.front().Number;
}

ResultRow BattleReport::TeamRow(const LevelSetup& level, bool isWin) {
    return isWin ? ResultRow{kWin, &level.WinReward} : ResultRow{kLose, &level.LoseReward};
}

std::optional<ResultRow> BattleReport::PlaceRow(const LevelSetup& level, int rank) {
    static constexpr const char* kPlaces[] = {"第一名", "第二名", "第三名", "第四名", "第五名", "第六名"};
    // The bounds also guard the array index below: rank 1 reads entry 0 and rank 6 reads entry 5.
    if (rank < 1 || rank > 6) return std::nullopt;
    // The upper half of the places shows the win reward: rank 3 still gets it, rank 4 gets the
    // lose reward.
    return ResultRow{kPlaces[rank - 1], rank <= 3 ? &level.WinReward : &level.LoseReward};
}

std::optional<std::string> BattleReport::ScoreTitle(ETeamSum mode, ETeam localTeam,
                                                    const std::vector<RankTeamData>& teams, bool isWin) {
    // Example: the Red entry holds 10 and the Blue entry 4. In crystal mode red is 10 and blue is
    // 4; in bounty mode they swap, so a Red player reads 4 on the left and 10 on the right.
    const bool credited = mode == ETeamSum::Crystals;
    const std::int32_t red = TeamFraction(teams, credited ? ETeam::Red : ETeam::Blue);
    const std::int32_t blue = TeamFraction(teams, credited ? ETeam::Blue : ETeam::Red);
    if (localTeam != ETeam::Red && localTeam != ETeam::Blue) return std::nullopt;
    const bool own = localTeam == ETeam::Red;
    return engine::Log::Format("<color=#0096FAFF>{0}</color>  {1}  <color=#D00000FF>{2}</color>",
                               own ? red : blue, isWin ? kWin : kLose, own ? blue : red);
}

std::string BattleReport::CarryTitle(bool isWin) {
    return isWin ? "<color=#0096FAFF>占领成功</color>" : "<color=#D00000FF>占领失败</color>";
}

}  // namespace game
