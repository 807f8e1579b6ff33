#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Task.h"
#include "src/core/Hook.h"
#include "src/records/ETeam.h"
#include "src/records/RoomRecords.h"

namespace game {

// How every part of the client talks to the player: tips, the battle tip line, the error box and
// the reward display. Each popup call returns at once; its opening runs on, and its errors are
// logged with this class's name.
class UIHelper {
public:
    static void SetTip(std::string text);
    static void SetFightTip(std::string text);
    static void SetError(std::string error);
    static void SetError(std::string error, std::function<void()> action);
    static void SetErrorFormat(std::string error, std::function<void()> action,
                               std::vector<std::string> arguments);
    static void SetReward(std::vector<Reward> rewards);
    // The battle tip line, which the battle interface fills: opens its window when it is not open,
    // then binds the text. Unfilled, a tip shows nothing (an empty task).
    static Hook<engine::Task<>(std::string)>& FightTip() {
        static Hook<engine::Task<>(std::string)> hook;
        return hook;
    }

    // The role text of a hero position; empty for any other value.
    static std::string GetPosition(int position);
    // The team's name; empty for any other value.
    static std::string GetTeam(ETeam team);

private:
    UIHelper() = default;
    static engine::FireAndForget TipTask(UIHelper& self, std::string text);
    static engine::FireAndForget FightTipTask(UIHelper& self, std::string text);
    static engine::FireAndForget ErrorTask(UIHelper& self, std::string error, std::function<void()> action,
                                           std::vector<std::string> arguments, bool format);
    static engine::FireAndForget RewardTask(UIHelper& self, std::vector<Reward> rewards);
};

}  // namespace game
