// Requests 10, 11 and 14 to 16: rankings, lobby markers, match and PvE reports, and what the rooms
// show of the matches those reports are about.
#include <algorithm>
#include <set>

#include "server/game/GameServerCalls.h"
#include "server/game/ReportBounds.h"
#include "src/records/rows/LevelEnums.h"

namespace tumbleroo::server {
namespace {

constexpr size_t kRankRows = 50;
constexpr int32_t kWinGold = 100, kLossGold = 50, kPveGold = 100, kMatchExp = 10;

// A PrePose of zero or less means the level is open from the start. Otherwise a record of that
// earlier level is enough, however few objectives it holds.
bool Cleared(const game::PlayerData& data, const game::LevelSetup& level) {
    return level.PrePose <= 0 || data.PveRecords->List.Contains(level.PrePose);
}

game::RankItemData RowOf(const Account& a, int32_t value) {
    game::RankItemData row;
    row.ID = a.Name;
    row.Avatar = a.Data->Attrib->Avatar;
    row.Flags = a.Data->Attrib->Flags;
    row.Name = a.Data->Attrib->Name;
    row.Value = value;
    return row;
}

}  // namespace

// Ranks all accounts afresh on every request: one value per account by the requested type, a full
// sort, then the top rows.
void GameServer::OnRanksData(Call& c) {
    game::RequestRanksDataCmd req;
    if (!Read(c, req)) return;
    auto valueOf = [&](const Account& a) -> int32_t {
        switch (req.RankType) {
            case game::RankType::Fraction:
                return a.FractionTotal;
            case game::RankType::Mvp:
                return a.MvpCount;
            case game::RankType::Pve:
                return PveStars(*a.Data);
        }
        return 0;
    };
    // Unknown types are turned away here, so the fallback 0 in valueOf never reaches a reply.
    if (req.RankType != game::RankType::Fraction && req.RankType != game::RankType::Mvp &&
        req.RankType != game::RankType::Pve)
        return Fail(c, Errors::kBadRankType);
    // Each value is worked out once before the sort, so comparisons use stored numbers and do not
    // count PvE stars again.
    std::vector<std::pair<int32_t, const Account*>> all;
    for (const auto& [name, account] : mAccounts) all.emplace_back(valueOf(*account), account.get());
    // Highest first; ties by account name so the order is stable between requests.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second->Name < b.second->Name;
    });
    game::ReturnRanksData reply;
    // The caller's own row is sent apart from the list, so it is there even for an account ranked
    // below the first 50.
    reply.RankData = std::make_shared<game::RankItemData>(RowOf(*c.account, valueOf(*c.account)));
    for (size_t i = 0; i < all.size() && i < kRankRows; ++i)
        reply.RankDataList.push_back(RowOf(*all[i].second, all[i].first));
    Ok(c, reply);
}

void GameServer::OnRedPoint(Call& c) {
    game::RequestRedPointCmd req;
    if (!Read(c, req)) return;
    Account& a = *c.account;
    // Comes before the markers are worked out, so they are read from the refreshed tasks and
    // calendars.
    RefreshDaily(a, mTables, mNow());
    game::ReturnRedPoint reply;
    // Only a finished task whose reward is still waiting lights the marker; a claimed one has
    // moved on to TS_Received.
    for (const auto& task : a.Tasks->Dailys) reply.TaskPoint |= task.State == game::TaskState::TS_Finished;
    reply.TaskPoint |= a.Tasks->FinTaskNum >= kActivityGoal && !a.Tasks->IsPickupReward;
    // True when some table row's day is reached but not in the mask. With day 3 reached and days 1
    // and 2 taken, a row for day 3 lights the marker; without such a row it stays dark.
    auto open = [](const auto& rows, int32_t reached, const std::vector<int32_t>& mask) {
        for (const auto& row : rows)
            if (row.Day <= reached && std::find(mask.begin(), mask.end(), row.Day) == mask.end()) return true;
        return false;
    };
    reply.LoginBonusPoint = open(mTables.LoginDays(), a.Login->Day, a.Login->DayMask);
    reply.LoginCumulativePoint = open(mTables.CumulativeDays(), a.Cumulative->Day, a.Cumulative->DayMask);
    Ok(c, reply);
}

void GameServer::OnRoomCall(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor, int32_t viewId,
                            const std::string& method, const std::vector<engine::net::Value>& args) {
    // The ledger knows connections, not accounts, so this lookup supplies the bound account name,
    // or null for a connection that has none.
    mMatches.OnRoomCall(room, actor, viewId, method, args, [this](engine::net::ConnectionId c) {
        auto it = mBound.find(c);
        return it == mBound.end() ? nullptr : &it->second;
    });
}

void GameServer::OnLeavingRoom(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor) {
    mMatches.OnLeavingRoom(room, actor);
}

// A report counts once, for a match the account was in when it ended, within what its room showed.
void GameServer::OnBattleFinished(Call& c) {
    game::RequestBattleFinishedCmd req;
    if (!Read(c, req)) return;
    Account& a = *c.account;
    const FinishedMatch* match = mMatches.Find(a.Name, req.LevelID, MatchEnd::Battle);
    if (!match) return Fail(c, Errors::kNoFinishedMatch);
    const game::LevelSetup* level = mTables.Level(req.LevelID);
    // A refused report leaves the match unsettled, so the account can still report it within
    // bounds.
    if (!level || !WithinMatch(req, *match, *level)) return Fail(c, Errors::kBadReport);
    // Settling erases the match, so the pointer must not be used below this line. It comes before
    // the rewards so that a repeated report finds no match.
    mMatches.Settle(a.Name, match->room);
    // Must precede AdvanceTasks, so the progress goes to the refreshed daily list.
    RefreshDaily(a, mTables, mNow());
    a.FractionTotal = SaturatingAdd(a.FractionTotal, req.Fraction);
    if (req.IsMvp) a.MvpCount = SaturatingAdd(a.MvpCount, 1);
    a.Battles = SaturatingAdd(a.Battles, 1);
    auto& attrib = *a.Data->Attrib;
    attrib.Gold = SaturatingAdd(attrib.Gold, req.IsWin ? kWinGold : kLossGold);
    attrib.CurExp = SaturatingAdd(attrib.CurExp, kMatchExp);
    AdvanceTasks(a, mTables, kTaskBattles, 1);
    // WithinMatch has already held this count between 0 and the kills on the player's own row, so
    // it can be added as it is.
    AdvanceTasks(a, mTables, kTaskKills, req.KillerCount);
    Ok(c);
    Push(c, {.attrib = true});
}

// The entry a PvE report needs: a PvE level whose prerequisite the account has cleared.
void GameServer::OnIntoPvE(Call& c) {
    game::RequestIntoPvECmd req;
    if (!Read(c, req)) return;
    const game::LevelSetup* level = mTables.Level(req.ID);
    if (!level || static_cast<game::ELevelType>(level->Type) != game::ELevelType::OnlinePvE)
        return Fail(c, Errors::kNoSuchLevel);
    if (!Cleared(*c.account->Data, *level)) return Fail(c, Errors::kLevelLocked);
    // One entry per account: entering level 15 after level 12 replaces it, and a report for 12
    // then fails with kNotEntered.
    mPveEntries[c.account->Name] = req.ID;
    Ok(c);
}

// Needs both the entry left by OnIntoPvE and a won match from the ledger. All checks come before
// the first change, so a refused report costs neither the entry nor the match.
void GameServer::OnDareFinished(Call& c) {
    game::RequestDareFinishedCmd req;
    if (!Read(c, req)) return;
    Account& a = *c.account;
    const game::LevelSetup* level = mTables.Level(req.LevelID);
    if (!level) return Fail(c, Errors::kNoSuchLevel);
    auto entry = mPveEntries.find(a.Name);
    if (entry == mPveEntries.end() || entry->second != req.LevelID) return Fail(c, Errors::kNotEntered);
    if (!Cleared(*a.Data, *level)) return Fail(c, Errors::kLevelLocked);
    const FinishedMatch* match = mMatches.Find(a.Name, req.LevelID, MatchEnd::PvEWin);
    if (!match) return Fail(c, Errors::kNoFinishedMatch);
    if (!WithinPvE(req, *match, mTables)) return Fail(c, Errors::kBadReport);
    mMatches.Settle(a.Name, match->room);
    // The entry is used up together with the match, so the next clear needs a new OnIntoPvE. The
    // iterator is still good because nothing has changed the map since the lookup.
    mPveEntries.erase(entry);
    RefreshDaily(a, mTables, mNow());
    auto& list = a.Data->PveRecords->List;
    auto* slot = list.Find(req.LevelID);
    // The slot may be absent or hold a null pointer; both get a new record, and the slot is looked
    // up again to point at it. That record is also what Cleared looks for, so a first clear opens
    // the levels that require this one.
    if (!slot || !*slot) {
        auto record = std::make_shared<game::PveRecordData>();
        record->ID = req.LevelID;
        list.InsertOrAssign(req.LevelID, record);
        slot = list.Find(req.LevelID);
    }
    // Objectives met accumulate over attempts: a star once earned stays.
    std::set<int32_t> targets((*slot)->Targets.begin(), (*slot)->Targets.end());
    // Stored objectives 1 and 3 with reported 2 and 3 become 1, 2, 3: the set drops repeats and
    // keeps them in order.
    targets.insert(req.Targets.begin(), req.Targets.end());
    (*slot)->Targets.assign(targets.begin(), targets.end());
    // Counts every accepted clear, including repeats of the same level, unlike the objectives
    // above.
    a.PveCleared = SaturatingAdd(a.PveCleared, 1);
    auto& attrib = *a.Data->Attrib;
    attrib.Gold = SaturatingAdd(attrib.Gold, kPveGold);
    attrib.CurExp = SaturatingAdd(attrib.CurExp, kMatchExp);
    AdvanceTasks(a, mTables, kTaskPveClear, 1);
    Ok(c);
    Push(c, {.attrib = true, .pve = true});
}

}  // namespace tumbleroo::server
