/*
 * Turns ranks, team sums and the capture point's state into finished strings and bar values, and
 * draws nothing itself. Build first finds the local player's record by name, since friend marks
 * and counters depend on that player's team; without it the view is returned as constructed.
 * LineOf fills the rows and Counters the two team widgets. Blue stands for the own side and Red
 * for the enemy, whichever team the player is really on.
 */
#include "src/ui/battle/ScorePanel.h"

#include <algorithm>

#include <fmt/format.h>

namespace game {
namespace {

// A null list and a team without an entry both count as 0.
std::int32_t TeamSum(const std::vector<RankTeamData>* teams, ETeam team) {
    if (!teams) return 0;
    auto it =
        std::find_if(teams->begin(), teams->end(), [&](const RankTeamData& t) { return t.Team == team; });
    return it == teams->end() ? 0 : it->Fraction;
}

ScoreLine LineOf(const RankData& entry, std::size_t position, const RankData& local) {
    ScoreLine line;
    // The position counts from 0, so the first entry reads "1".
    line.Rank = std::to_string(position + 1);
    line.Name = entry.Name;
    line.Fraction = std::to_string(entry.Fraction);
    // Without the test for None, all players of a match without teams would count as friends. The
    // name comparison still marks the player's own line.
    line.Friend = entry.Name == local.Name || (entry.Team != ETeam::None && entry.Team == local.Team);
    line.Flags = entry.Flags;
    return line;
}

std::optional<TeamCounters> Counters(const ScorePanelInput& in, ETeam local) {
    // The widgets compare own side with enemy, so a player without a team gets no counters.
    if (local != ETeam::Red && local != ETeam::Blue) return std::nullopt;
    const bool blue = local == ETeam::Blue;
    const std::int32_t red = TeamSum(in.Teams, ETeam::Red), blueSum = TeamSum(in.Teams, ETeam::Blue);
    TeamCounters c;
    switch (in.Mode) {
        case EMatchMode::Bounty:
            // The sums are bounty paid out, so the Red widget (the enemy's) shows the own team's sum.
            c.RedCount = std::to_string(blue ? blueSum : red);
            // For a Blue player, with 30 paid out by Red and 50 by Blue, the Red widget reads 50
            // and the Blue one 30.
            c.BlueCount = std::to_string(blue ? red : blueSum);
            return c;
        case EMatchMode::Crystal: {
            // With Red at 4 and Blue at 7, a Blue player sees 7 on the Blue widget and 4 on the
            // Red one; a Red player sees the reverse.
            const std::int32_t own = blue ? blueSum : red, enemy = blue ? red : blueSum;
            c.BlueCount = std::to_string(own);
            c.BlueBar = static_cast<float>(own);
            c.RedCount = std::to_string(enemy);
            c.RedBar = static_cast<float>(enemy);
            return c;
        }
        case EMatchMode::Carry: {
            if (!in.CapturePoint) return std::nullopt;
            const CapturePointState& p = *in.CapturePoint;
            const std::int32_t own = blue ? p.BlueProgress : p.RedProgress;
            const std::int32_t enemy = blue ? p.RedProgress : p.BlueProgress;
            const std::int32_t ownBar = blue ? p.BlueSlider : p.RedSlider;
            const std::int32_t enemyBar = blue ? p.RedSlider : p.BlueSlider;
            c.BlueCount = fmt::format("{0}%", own);
            c.RedCount = fmt::format("{0}%", enemy);
            c.BlueBar = static_cast<float>(own);
            c.RedBar = static_cast<float>(enemy);
            // The slider counts in tenths of the fill: 5 gives 0.5.
            c.FillBlue = ownBar * 0.1f;
            c.FillRed = enemyBar * 0.1f;
            // The cast relies on both enums numbering Red and Blue alike. With no holder, Desc is
            // left unset.
            const auto holder = static_cast<ETeam>(p.OccupationTeamType);
            if (holder == local)
                c.Desc = fmt::format("<color=#0096FAFF>{0}</color>", "我方占领中");
            else if (p.OccupationTeamType != EOccupationTeam::None)
                c.Desc = fmt::format("<color=#D00000FF>{0}</color>", "敌方占领中");
            return c;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

ScorePanelView ScorePanel::Build(const ScorePanelInput& in) {
    ScorePanelView view;
    if (!in.Ranks) return view;
    const std::vector<RankData>& ranks = *in.Ranks;
    auto local =
        std::find_if(ranks.begin(), ranks.end(), [&](const RankData& r) { return r.Name == in.LocalName; });
    if (local == ranks.end()) return view;
    view.Draw = true;
    // The rank is the index in the list as given; nothing is sorted here.
    view.Own = LineOf(*local, static_cast<std::size_t>(local - ranks.begin()), *local);
    // The view gets exactly LineCount lines. With 10 lines and 6 ranks the last 4 are blank, which
    // lets old rows be overwritten; ranks beyond the count are left out, though Own still shows
    // the local player.
    for (std::size_t i = 0; i < in.LineCount; ++i)
        view.Lines.push_back(i < ranks.size() ? LineOf(ranks[i], i, *local) : ScoreLine{});
    view.Counters = Counters(in, local->Team);
    return view;
}

}  // namespace game
