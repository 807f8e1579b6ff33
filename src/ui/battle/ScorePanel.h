#pragma once
// The HUD's score panel as a function of the scoreboard: the local player's own line, the top lines
// coloured friend or enemy, and the two team counters of the running team mode. The counters are
// drawn from the local player's side: the "Blue" widgets always show the own team and the "Red"
// widgets the enemy, whatever colour the teams really have.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/records/CapturePointState.h"
#include "src/records/RoomRecords.h"
#include "src/ui/battle/MatchClock.h"

namespace game {

struct ScoreLine {
    std::string Rank, Name, Fraction;  // all empty for a line beyond the list
    bool Friend = false;
    std::optional<std::string> Flags;  // the flag sprite's name; none: the flag is hidden
};

// The texts and values under the mode's badge ("ImageTeamRed/...", "ImageTeamBlue/...", "Image/...").
struct TeamCounters {
    std::string RedCount, BlueCount;
    std::optional<float> RedBar, BlueBar;    // crystal and carry
    std::optional<float> FillRed, FillBlue;  // carry: the capture bars
    std::optional<std::string> Desc;         // carry: who holds the point; none leaves the text
};

struct ScorePanelView {
    bool Draw = false;  // false: the local player's score has not arrived; the panel stays as it was
    ScoreLine Own;
    std::vector<ScoreLine> Lines;
    std::optional<TeamCounters> Counters;
};

struct ScorePanelInput {
    const std::vector<RankData>* Ranks = nullptr;  // sorted as the scoreboard left it
    const std::vector<RankTeamData>* Teams = nullptr;
    std::string LocalName;  // the logged-in player's name
    std::size_t LineCount = 0;
    EMatchMode Mode = EMatchMode::Other;
    std::optional<CapturePointState> CapturePoint;
};

class ScorePanel {
public:
    ScorePanel() = delete;
    static ScorePanelView Build(const ScorePanelInput& in);
};

}  // namespace game
