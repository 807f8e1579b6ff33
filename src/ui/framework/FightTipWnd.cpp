#include "src/ui/framework/FightTipWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"

namespace game {
namespace {
const auto kFightTip = engine::Reflect<FightTipWnd>("FightTipWnd").Base<BaseWindow>();
const auto kReward = engine::Reflect<RewardWnd>("RewardWnd").Base<BaseWindow>();
}  // namespace

void FightTipWnd::Bind(const std::string& desc) {
    mDesc = desc;
    KestrumTools::DOReset(*this);
}

void RewardWnd::BindReward(const std::vector<Reward>& rewards) {
    mRewards.insert(mRewards.end(), rewards.begin(), rewards.end());
}

}  // namespace game
