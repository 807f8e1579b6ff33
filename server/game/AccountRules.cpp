/*
 * Applies the rules for one account's money, bag, tasks and login counters directly to the records
 * passed in, without saving or sending anything. Pay and Grant both reach a balance through Purse,
 * and the grants report which parts they touched so that the caller can push just those.
 * RefreshDaily compares day numbers from DayOf to decide whether tasks and calendars move on. It
 * has to run before AdvanceTasks, which does not look at the date and would otherwise add progress
 * to an earlier day's tasks.
 */
#include "server/game/AccountRules.h"

#include <algorithm>
#include <limits>

namespace tumbleroo::server {
namespace {

// Rounds down, also before 1970, where plain division would round towards zero: 86399 gives day 0
// and -1 gives (-1 - 86399) / 86400 = -1, not 0.
int64_t DayOf(int64_t seconds) {
    return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
}

}  // namespace

// The pointer leads into attrib itself, so writing through it changes the account's balance.
int32_t* Purse(game::UserAttrib& attrib, int32_t moneyType) {
    if (moneyType == kMoneyGold) return &attrib.Gold;
    if (moneyType == kMoneyGem) return &attrib.Gem;
    return nullptr;
}

bool Pay(game::UserAttrib& attrib, const game::TablePrice& price) {
    // Subtracting a negative price would add money, so it is refused.
    if (price.MoneyNum < 0) return false;
    // A free price succeeds before the purse lookup, so its money type need not be a known one.
    if (price.MoneyNum == 0) return true;
    int32_t* purse = Purse(attrib, price.MoneyType);
    if (!purse || *purse < price.MoneyNum) return false;
    *purse -= price.MoneyNum;
    return true;
}

Changed Grant(Account& account, const GameTables& tables, int32_t mainType, int32_t subType, int32_t number) {
    Changed changed;
    // Zero and negative amounts leave the account alone, so a grant cannot take anything away.
    if (number <= 0) return changed;
    if (mainType == kRewardMoney) {
        if (int32_t* purse = Purse(*account.Data->Attrib, subType)) {
            *purse = SaturatingAdd(*purse, number);
            changed.attrib = true;
        }
    } else if (mainType == kRewardItem && tables.Item(subType)) {
        // The flag follows AddToBag's answer: without an item in it, the bag is not reported as
        // changed.
        if (game::AddToBag(*account.Data->Packages->BackPack, subType, number).item) changed.bag = true;
    }
    return changed;
}

// Rewards are applied one by one and a skipped one does not undo those before it. The flags are
// merged, so several money rewards still report attrib once.
Changed GrantAll(Account& account, const GameTables& tables, const std::vector<game::TableReward>& rewards) {
    Changed changed;
    for (const auto& r : rewards) changed |= Grant(account, tables, r.MainType, r.SubType, r.Number);
    return changed;
}

void RefreshDaily(Account& account, const GameTables& tables, int64_t nowSec) {
    const int64_t today = DayOf(nowSec);
    auto& tasks = *account.Tasks;
    tasks.Account = account.Name;
    // Any other day counts, also an earlier one after the clock was set back. Further calls on the
    // same day keep the progress made.
    if (tasks.Dailys.empty() || DayOf(tasks.LastResetTime) != today) {
        tasks.LastResetTime = nowSec;
        tasks.Dailys.clear();
        for (const auto& row : tables.Tasks())
            tasks.Dailys.emplace_back(row.ID, game::TaskState::TS_Underway, 0);
        tasks.FinTaskNum = 0;
        tasks.GotTaskNum = 0;
        tasks.IsPickupReward = false;
    }

    // The daily calendar counts a streak of consecutive days and starts again after a missed day or
    // after its last row; the cumulative one counts every day with a login.
    auto& login = *account.Login;
    login.Account = account.Name;
    if (login.Day == 0 || DayOf(login.LastLogin) != today) {
        // Must be worked out before LastLogin is overwritten below, or yesterday's visit could no
        // longer be seen.
        const bool streak = login.Day > 0 && DayOf(login.LastLogin) == today - 1;
        const int32_t rows = static_cast<int32_t>(tables.LoginDays().size());
        // With 7 rows, a visit the day after day 3 gives day 4, while one after day 7 goes back to
        // day 1 with an empty mask. Without rows there is no last day and the streak keeps
        // counting.
        if (streak && (rows == 0 || login.Day < rows)) {
            ++login.Day;
        } else {
            login.Day = 1;
            login.DayMask.clear();
        }
        login.LastLogin = nowSec;
    }
    auto& cumulative = *account.Cumulative;
    cumulative.Account = account.Name;
    if (cumulative.Day == 0 || DayOf(cumulative.LastLogin) != today) {
        cumulative.Day = SaturatingAdd(cumulative.Day, 1);
        cumulative.LastLogin = nowSec;
    }
}

void AdvanceTasks(Account& account, const GameTables& tables, int32_t condition, int32_t amount) {
    if (amount <= 0) return;
    auto& tasks = *account.Tasks;
    for (auto& task : tasks.Dailys) {
        const game::TaskBase* row = tables.Task(task.ID);
        if (!row || row->Condition != condition || task.State != game::TaskState::TS_Underway) continue;
        // Progress stops at the goal: with Param 5, Value 3 and amount 4 it becomes 5, not 7. A
        // Param of zero or less leaves Value at 0, and the first matching event finishes the task.
        task.Value = std::min(SaturatingAdd(task.Value, amount), std::max(row->Param, 0));
        if (task.Value >= row->Param) {
            task.State = game::TaskState::TS_Finished;
            ++tasks.GotTaskNum;
        }
    }
}

// Adds up the number of targets in each level's record, so records with 3 and 2 targets give 5;
// empty entries are passed over.
int32_t PveStars(const game::PlayerData& data) {
    int32_t stars = 0;
    for (const auto& [id, record] : data.PveRecords->List)
        if (record) stars = SaturatingAdd(stars, static_cast<int32_t>(record->Targets.size()));
    return stars;
}

}  // namespace tumbleroo::server
