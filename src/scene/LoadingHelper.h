#pragma once
#include <optional>
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Task.h"
#include "src/core/Hook.h"
#include "src/records/rows/LevelEnums.h"
#include "src/records/rows/LevelSetup.h"

namespace game {

// The only way to change scene: by level id, behind the loading screen. The component sits on the
// bootstrap object while a change runs and goes when the change is done. Changes run one at a
// time: a request during a change is remembered (the latest wins) and runs once the change ends.
class LoadingHelper : public engine::Behaviour {
public:
    // Seconds a level object gets to set itself up before the queue runs again.
    static constexpr float kMenuLevelWait = 1.0f;
    static constexpr float kBattleLevelWait = 2.0f;

    // The bootstrap object of the start-up, which carries the loader; none before start-up. The
    // start-up fills it.
    static Hook<engine::GameObject*()>& BootstrapObject() {
        static Hook<engine::GameObject*()> hook;
        return hook;
    }
    // Loads the level through the bootstrap object's loader (added when it has none).
    static void LoadScene(int id);
    // Looks up the level's row and starts the change; an id without a row logs and changes nothing.
    void Load(int id);
    bool Changing() const { return mChanging; }

    // The level objects by type: a new scene object named after the level class, carrying it.
    void BuildStartUp() {}
    void BuildLogin() { BuildLevel("LoginLevel"); }
    void BuildMain() { BuildLevel("MainLevel"); }
    void BuildOnlineTurbulence() { BuildLevel("OnlineTurbulenceLevel"); }
    void BuildOnlineStar() { BuildLevel("OnlineTeamBountyLevel"); }
    void BuildOnlineCrystal() { BuildLevel("OnlineTeamCrystalLevel"); }
    void BuildOnlineCarry() { BuildLevel("OnlineTeamCarryLevel"); }
    void BuildOnlinePvE() { BuildLevel("OnlinePvELevel"); }

    static bool IsBattle(int type) { return type >= 4 && type <= 8; }

private:
    engine::FireAndForget LoadLevelAsync(LevelSetup row);
    engine::Task<> RunChange(const LevelSetup& row);
    // Builds the level object of the row's type; the seconds it gets, or none when it has none.
    std::optional<float> BuildFor(int type);
    void BuildLevel(const std::string& className);
    void Recover(const LevelSetup& row, const std::string& why);
    void Finish();

    bool mChanging = false;
    std::optional<int> mPending;
};

}  // namespace game
