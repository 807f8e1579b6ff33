// Answers the battle interface's questions for the running level: which mode runs, its level time
// and its end; and which column the team modes sum on the scoreboard.
#include "src/modes/BaseLevel.h"
#include "src/modes/OnlinePvELevel.h"
#include "src/modes/OnlineTeamBountyLevel.h"
#include "src/modes/OnlineTeamCarryLevel.h"
#include "src/modes/OnlineTeamCrystalLevel.h"
#include "src/modes/OnlineTurbulenceLevel.h"
#include "src/ui/battle/MatchHooks.h"
#include "src/ui/battle/Scoreboard.h"

namespace game {
namespace {

EMatchMode RunningMode() {
    if (OnlineTurbulenceLevel::Instance()) return EMatchMode::Turbulence;
    if (OnlineTeamBountyLevel::Instance()) return EMatchMode::Bounty;
    if (OnlineTeamCrystalLevel::Instance()) return EMatchMode::Crystal;
    if (OnlineTeamCarryLevel::Instance()) return EMatchMode::Carry;
    if (OnlinePvELevel::Instance()) return EMatchMode::PvE;
    return EMatchMode::Other;
}

const bool kMode = MatchHooks::Mode().Fill(RunningMode);
const bool kLevelTime = MatchHooks::LevelTime().Fill([]() -> std::optional<int> {
    if (BaseLevel* level = BaseLevel::Instance()) return level->LevelTime();
    return std::nullopt;
});
const bool kEnd = MatchHooks::End().Fill([](EMatchOutcome outcome) {
    BaseLevel* level = BaseLevel::Instance();
    if (!level) return;
    if (outcome == EMatchOutcome::Win) level->OnWin();
    if (outcome == EMatchOutcome::Lose) level->OnLose();
});
const bool kTeamSum = Scoreboard::TeamSumMode().Fill([] {
    if (OnlineTeamBountyLevel::Instance()) return ETeamSum::Bountyrs;
    if (OnlineTeamCrystalLevel::Instance()) return ETeamSum::Crystals;
    return ETeamSum::None;
});

}  // namespace
}  // namespace game
