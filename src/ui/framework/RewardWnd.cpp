/*
 * Appends each bound batch to the rewards already held, so repeated calls on one window add up.
 */
#include "src/ui/framework/RewardWnd.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kReward = engine::Reflect<RewardWnd>("RewardWnd").Base<BaseWindow>();
}  // namespace

void RewardWnd::BindReward(const std::vector<Reward>& rewards) {
    mRewards.insert(mRewards.end(), rewards.begin(), rewards.end());
}

}  // namespace game
