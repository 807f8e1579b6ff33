#pragma once
// What the layers below the level classes ask of the running level. The level classes fill these
// hooks; below them, code asks here instead of including a level class.
#include <functional>

#include "engine/core/Behaviour.h"
#include "src/core/Hook.h"

namespace game {

enum class LevelKind {
    Any,          // BaseLevel::Instance()
    Login,        // LoginLevel::Instance()
    Main,         // MainLevel::Instance()
    Battle,       // GameLevel::Instance()
    Turbulence,   // OnlineTurbulenceLevel::Instance(): the free-for-all mode
    Team,         // OnlineTeamLevel::Instance(): any of the three team modes
    TeamBounty,   // OnlineTeamBountyLevel::Instance()
    TeamCrystal,  // OnlineTeamCrystalLevel::Instance()
    TeamCarry,    // OnlineTeamCarryLevel::Instance()
    PvE,          // OnlinePvELevel::Instance()
};

class LevelHooks {
public:
    LevelHooks() = delete;

    // The published level object of that kind, or none.
    static Hook<engine::Behaviour*(LevelKind)>& Running() {
        static Hook<engine::Behaviour*(LevelKind)> hook;
        return hook;
    }
    static bool Runs(LevelKind kind) { return Running()(kind) != nullptr; }
    // Sets the handler the login level runs once when it next starts (LoginLevel::StartHandler).
    static Hook<void(std::function<void()>)>& SetLoginStart() {
        static Hook<void(std::function<void()>)> hook;
        return hook;
    }
    // Sets the handler the lobby level runs once in place of its main menu (MainLevel::StartHandler).
    static Hook<void(std::function<void()>)>& SetMainStart() {
        static Hook<void(std::function<void()>)> hook;
        return hook;
    }
    // The running level's clock in whole seconds (BaseLevel::LevelTime), 0 without a level.
    static Hook<int()>& LevelTime() {
        static Hook<int()> hook;
        return hook;
    }
    // Whether the running level's clock runs (BaseLevel::UpdateLevelTime), false without a level.
    static Hook<bool()>& UpdateLevelTime() {
        static Hook<bool()> hook;
        return hook;
    }
    // The match ended for this client: the running level's OnWin (true) or OnLose (false).
    static Hook<void(bool)>& EndMatch() {
        static Hook<void(bool)> hook;
        return hook;
    }
    // The scene loader is done with the running level (BaseLevel::OnLoadingFinished).
    static Hook<void()>& LoadingFinished() {
        static Hook<void()> hook;
        return hook;
    }
};

}  // namespace game
