#pragma once
// Windows of the battle interface and the lobby that the common popups open. These are the smallest
// forms the popups can drive; the battle interface and the lobby replace them with their own.
#include <string>
#include <vector>

#include "src/records/RoomRecords.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The battle tip line.
class FightTipWnd : public BaseWindow {
public:
    void Bind(const std::string& desc);
    const std::string& Desc() const { return mDesc; }

private:
    std::string mDesc;
};

// The reward display.
class RewardWnd : public BaseWindow {
public:
    void BindReward(const std::vector<Reward>& rewards);
    const std::vector<Reward>& Rewards() const { return mRewards; }

private:
    std::vector<Reward> mRewards;
};

}  // namespace game
