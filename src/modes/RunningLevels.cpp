// Answers the lower layers' questions for the running level of each kind.
#include "src/core/LevelHooks.h"
#include "src/modes/BaseLevel.h"
#include "src/modes/GameLevel.h"
#include "src/modes/LoginLevel.h"
#include "src/modes/MainLevel.h"
#include "src/modes/OnlineTeamBountyLevel.h"
#include "src/modes/OnlineTeamCarryLevel.h"
#include "src/modes/OnlineTeamCrystalLevel.h"
#include "src/modes/OnlineTeamLevel.h"
#include "src/modes/OnlineTurbulenceLevel.h"
#include "src/ui/battle/MatchHooks.h"
#include "src/ui/battle/Scoreboard.h"
#include "src/units/LocalPlayerHooks.h"

namespace game {
namespace {

// Finds the published level of a kind, or null when none runs. One object can answer for several
// kinds: a bounty level is found as Battle, Team and TeamBounty.
engine::Behaviour* RunningLevel(LevelKind kind) {
    switch (kind) {
        case LevelKind::Any:
            return BaseLevel::Instance();
        case LevelKind::Login:
            return LoginLevel::Instance();
        case LevelKind::Main:
            return MainLevel::Instance();
        case LevelKind::Battle:
            return GameLevel::Instance();
        case LevelKind::Turbulence:
            return OnlineTurbulenceLevel::Instance();
        case LevelKind::Team:
            return OnlineTeamLevel::Instance();
        case LevelKind::TeamBounty:
            return OnlineTeamBountyLevel::Instance();
        case LevelKind::TeamCrystal:
            return OnlineTeamCrystalLevel::Instance();
        case LevelKind::TeamCarry:
            return OnlineTeamCarryLevel::Instance();
        case LevelKind::PvE:
            return nullptr;  // no PvE level class yet
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return nullptr;
}

// Names what the scoreboard adds up per team. Only the bounty and crystal modes have such a sum; a
// carry level, like the free-for-all, gives None.
ETeamSum TeamSumMode() {
    if (OnlineTeamBountyLevel::Instance()) return ETeamSum::Bountyrs;
    if (OnlineTeamCrystalLevel::Instance()) return ETeamSum::Crystals;
    return ETeamSum::None;
}

// In the order the battle interface tests them.
EMatchMode MatchMode() {
    // The four types tested here do not derive from one another, so at most one matches a given
    // level and the order does not change the answer.
    if (OnlineTurbulenceLevel::Instance()) return EMatchMode::Turbulence;
    if (OnlineTeamBountyLevel::Instance()) return EMatchMode::Bounty;
    if (OnlineTeamCrystalLevel::Instance()) return EMatchMode::Crystal;
    if (OnlineTeamCarryLevel::Instance()) return EMatchMode::Carry;
    // Also the answer outside battle, and for a battle level of any other type.
    return EMatchMode::Other;
}

// How the local hero scores: the team modes by their own kind first.
EBattleMode BattleMode() {
    if (OnlineTurbulenceLevel::Instance()) return EBattleMode::Turbulence;
    if (OnlineTeamBountyLevel::Instance()) return EBattleMode::TeamBounty;
    if (OnlineTeamCrystalLevel::Instance()) return EBattleMode::TeamCrystal;
    // Must stay below the bounty and crystal tests, because those levels are also published as
    // OnlineTeamLevel and would be reported as plain Team. A carry level has no test of its own
    // here and so scores as Team.
    if (OnlineTeamLevel::Instance()) return EBattleMode::Team;
    return EBattleMode::None;
}

// These constants exist so that Fill runs during static initialisation, before any level is
// created. The hooks store functions and not levels: each question looks up the running level
// anew, so nothing has to be refilled when the scene changes.
const bool kRunning = LevelHooks::Running().Fill(RunningLevel);
const bool kBattleMode = LocalPlayerHooks::Mode().Fill(BattleMode);
const bool kTeamSums = Scoreboard::TeamSumMode().Fill(TeamSumMode);
const bool kMatchMode = MatchHooks::Mode().Fill(MatchMode);

}  // namespace
}  // namespace game
