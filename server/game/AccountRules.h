#pragma once
// The rules that change one account, shared by every operation: money that never goes negative,
// one stack per item kind in the backpack, rewards, the daily refresh of tasks and login calendars,
// and task progress.
#include <cstdint>
#include <vector>

#include "server/game/Account.h"
#include "server/game/GameTables.h"
#include "src/records/Inventory.h"
#include "src/records/Saturating.h"
#include "src/records/rows/TableShapes.h"

namespace tumbleroo::server {

// What a grant changed, so that the caller pushes only those parts.
struct Changed {
    bool attrib = false;
    bool bag = false;
    bool pve = false;
    Changed& operator|=(const Changed& o) {
        attrib |= o.attrib;
        bag |= o.bag;
        pve |= o.pve;
        return *this;
    }
};

constexpr int32_t kMoneyGold = 1;
constexpr int32_t kMoneyGem = 2;
constexpr int32_t kRewardMoney = 1;
constexpr int32_t kRewardItem = 2;
constexpr int32_t kTaskBattles = 1;   // TaskBase Condition: matches played
constexpr int32_t kTaskKills = 2;     // enemies killed
constexpr int32_t kTaskPveClear = 3;  // PvE levels cleared
constexpr int32_t kActivityGoal = 3;  // collected tasks that unlock the activity reward

using game::SaturatingAdd;

// The balance of one money type, or null for a type the account has no purse for.
int32_t* Purse(game::UserAttrib& attrib, int32_t moneyType);
// Takes the price when the account can pay it; false (nothing taken) otherwise.
bool Pay(game::UserAttrib& attrib, const game::TablePrice& price);

// Grants one reward (money or a known item; anything else is skipped).
Changed Grant(Account& account, const GameTables& tables, int32_t mainType, int32_t subType, int32_t number);
Changed GrantAll(Account& account, const GameTables& tables, const std::vector<game::TableReward>& rewards);

// Starts a new day's tasks and advances the login calendars when the UTC day changed since the last
// visit. Called at login and before every task or calendar answer.
void RefreshDaily(Account& account, const GameTables& tables, int64_t nowSec);

// Progress of every unfinished task of that condition.
void AdvanceTasks(Account& account, const GameTables& tables, int32_t condition, int32_t amount);

}  // namespace tumbleroo::server
