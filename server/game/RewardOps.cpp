// Requests 17 to 22: daily tasks and the two login calendars. Each reward is granted once.
#include <algorithm>

#include "server/game/GameServerCalls.h"

namespace tumbleroo::server {

void GameServer::OnTaskListData(Call& c) {
    game::RequestTaskListDataCmd req;
    if (!Read(c, req)) return;
    // Refreshed before the reply is built, so the client gets the list as it stands now.
    RefreshDaily(*c.account, mTables, mNow());
    Ok(c, *c.account->Tasks);
}

// ID 0 claims the activity reward; another ID names a daily task. In both cases the claim is
// marked before GrantAll, so a repeated request is answered with kClaimed.
void GameServer::OnPickupTaskReward(Call& c) {
    game::RequestPickupTaskRewardCmd req;
    if (!Read(c, req)) return;
    Account& a = *c.account;
    RefreshDaily(a, mTables, mNow());
    auto& tasks = *a.Tasks;
    Changed changed;
    if (req.ID == 0) {
        if (tasks.IsPickupReward) return Fail(c, Errors::kClaimed);
        if (tasks.FinTaskNum < kActivityGoal) return Fail(c, Errors::kTaskUnfinished);
        tasks.IsPickupReward = true;
        // Without a mix row the reward counts as claimed and nothing is granted; changed keeps its
        // default value.
        if (const game::MixBase* mix = mTables.Mix()) changed = GrantAll(a, mTables, mix->ActiveRewards);
    } else {
        auto it = std::find_if(tasks.Dailys.begin(), tasks.Dailys.end(),
                               [&](const auto& t) { return t.ID == req.ID; });
        const game::TaskBase* row = mTables.Task(req.ID);
        // Both are needed: the account's entry carries the state and the table row the rewards.
        // This check must stay ahead of the first use of either.
        if (it == tasks.Dailys.end() || !row) return Fail(c, Errors::kNoSuchTask);
        if (it->State == game::TaskState::TS_Received) return Fail(c, Errors::kClaimed);
        if (it->State != game::TaskState::TS_Finished) return Fail(c, Errors::kTaskUnfinished);
        it->State = game::TaskState::TS_Received;
        // Claiming a task, not finishing it, raises the count that the activity reward compares
        // with kActivityGoal.
        tasks.FinTaskNum = SaturatingAdd(tasks.FinTaskNum, 1);
        changed = GrantAll(a, mTables, row->Rewards);
    }
    Ok(c);
    Push(c, changed);
}

void GameServer::OnLoginData(Call& c) {
    game::RequestLoginDataCmd req;
    if (!Read(c, req)) return;
    RefreshDaily(*c.account, mTables, mNow());
    Ok(c, *c.account->Login);
}

void GameServer::OnLoginCumulativeData(Call& c) {
    game::RequestLoginCumulativeDataCmd req;
    if (!Read(c, req)) return;
    RefreshDaily(*c.account, mTables, mNow());
    Ok(c, *c.account->Cumulative);
}

namespace {

// A day reached and not yet taken; a day without a table row is marked taken and grants nothing.
template <class Row, class Calendar>
const char* Claim(Calendar& calendar, const Row* row, int32_t day) {
    // With the calendar at day 3 and day 1 taken, day 4 gives kDayNotReached, day 1 gives
    // kClaimed, and day 2 passes and is added to the mask.
    if (day <= 0 || day > calendar.Day) return Errors::kDayNotReached;
    if (std::find(calendar.DayMask.begin(), calendar.DayMask.end(), day) != calendar.DayMask.end())
        return Errors::kClaimed;
    calendar.DayMask.push_back(day);
    return nullptr;
}

}  // namespace

void GameServer::OnRewardLogin(Call& c) {
    game::RequestRewardLoginCmd req;
    if (!Read(c, req)) return;
    Account& a = *c.account;
    RefreshDaily(a, mTables, mNow());
    const game::LoginBonus* row = mTables.LoginDay(req.Day);
    // Claim changes the calendar as it checks, so it must run exactly once per request and before
    // the grant.
    if (const char* error = Claim(*a.Login, row, req.Day)) return Fail(c, error);
    const Changed changed = row ? GrantAll(a, mTables, row->Rewards) : Changed{};
    Ok(c);
    Push(c, changed);
}

// Follows the same steps as OnRewardLogin on a calendar with its own mask, so taking a day in one
// leaves the same day open in the other.
void GameServer::OnRewardLoginCumulative(Call& c) {
    game::RequestRewardLoginCumulativeCmd req;
    if (!Read(c, req)) return;
    Account& a = *c.account;
    RefreshDaily(a, mTables, mNow());
    const game::LoginCumulative* row = mTables.CumulativeDay(req.Day);
    if (const char* error = Claim(*a.Cumulative, row, req.Day)) return Fail(c, error);
    const Changed changed = row ? GrantAll(a, mTables, row->Rewards) : Changed{};
    Ok(c);
    Push(c, changed);
}

}  // namespace tumbleroo::server
