#pragma once
// Stand-in: the reward display, in the smallest form the common popups can drive. The lobby
// replaces it with its own.
#include <vector>

#include "src/records/RoomRecords.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class RewardWnd : public BaseWindow {
public:
    void BindReward(const std::vector<Reward>& rewards);
    const std::vector<Reward>& Rewards() const { return mRewards; }

private:
    std::vector<Reward> mRewards;
};

}  // namespace game
