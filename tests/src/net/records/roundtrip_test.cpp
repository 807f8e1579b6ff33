// Every record of the game server survives an encode and a decode with every member set, and carries
// exactly the field numbers of its contract. Field numbers are read back by a scanner of our own, so a
// member missing from a table or put under the wrong number shows up here and not only at the peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/proto/Codec.h"
#include "engine/proto/Json.h"
#include "src/records/Records.h"
#include "tests/src/net/records/WireScan.h"

namespace {

using namespace game;

// Runs each sample record through encode and decode and checks the result in two independent ways.
// A table pairs a record name with the field numbers expected on the wire and a function that does
// the round trip and returns its traces as an Outcome. The test then compares the JSON from before
// and after, and has the wire scanner list the numbers really present in the bytes. Samples
// therefore need a value that is written for every number listed, and a record that gains a member
// needs both its sample and its number set extended.
struct Outcome {
    std::string Bytes;
    std::string Before;  // JSON of the record sent
    std::string After;   // JSON of the record decoded
    std::string Error;
};

// Numbers is a set because a list or table repeats its field number once per entry; only presence
// is compared, not how often a number occurs.
struct RoundTripCase {
    const char* Name;
    std::set<std::uint32_t> Numbers;  // the top-level fields the sample must carry
    std::function<Outcome()> Run;
};

// Wraps the typed round trip in a function without the type, so that records of different types
// fit in one table. The sample is built when the case runs, not when the table is filled.
template <class T>
std::function<Outcome()> RoundTrip(std::function<T()> make) {
    // The maker is captured by value because the returned function outlives this call.
    return [make] {
        T sent = make();
        Outcome o;
        o.Bytes = engine::proto::Encode(sent);
        // Decoding goes into a freshly constructed record, so a member that was lost shows its
        // default in the JSON instead of the value sent.
        T back;
        auto result = engine::proto::Decode(o.Bytes, back);
        // A decode error is only recorded here. The JSON of whatever was decoded is still
        // produced, and the test reports both.
        o.Error = result.Error;
        // JSON stands in for a member by member comparison, so only what ToJson prints takes part
        // in it.
        o.Before = engine::proto::ToJson(sent);
        o.After = engine::proto::ToJson(back);
        return o;
    };
}

// Callers in this file that put the item into a table use the same number as key and as ID. Attrib
// is filled without being allocated here, so a new Item has to come with one.
std::shared_ptr<Item> MakeItem(std::int32_t id, std::int32_t baseID, std::int32_t num, std::int32_t equiped,
                               std::int32_t level) {
    auto item = std::make_shared<Item>();
    item->ID = id;
    item->BaseID = baseID;
    item->Num = num;
    item->Attrib->Equiped = equiped;
    item->Attrib->Level = level;
    return item;
}

// Builds new items on every call, so the cases that use this bag share no item objects. The keys
// go in as 9, then 2, which is not ascending order.
Package SampleBag() {
    Package bag;
    bag.Items.InsertOrAssign(9, MakeItem(9, 50001, 1, 1, 3));
    bag.Items.InsertOrAssign(2, MakeItem(2, 10002, 40, 0, 1));
    bag.Key = 9;
    return bag;
}

PveRecords SamplePve() {
    PveRecords pve;
    auto level = std::make_shared<PveRecordData>();
    level->ID = 3001;
    // The zero in the middle has to survive: an encoder that dropped default values inside lists
    // as well would bring back {1, 3}.
    level->Targets = {1, 0, 3};
    level->LimitCount = 2;
    level->BuyCount = 1;
    // The PveRecordData case looks this level up by key 3001 and uses the result unchecked, so the
    // key cannot change here alone.
    pve.List.InsertOrAssign(3001, level);
    pve.TargetReward.push_back({{}, 1, 2});
    return pve;
}

// Sets all five top-level members, three of them nested records. Their inner field numbers are not
// checked through this sample but by the cases for UserAttrib, Packages and PveRecords.
PlayerData SamplePlayer() {
    PlayerData p;
    p.Account = "roo42";
    // A negative number, to show that the sign survives the trip.
    p.UserID = -7;
    p.Attrib->Name = "Roo";
    p.Attrib->Gold = 1200;
    *p.Packages->BackPack = SampleBag();
    *p.PveRecords = SamplePve();
    return p;
}

// With a nonempty id and a nonzero value all five fields are carried. The RankItemData case relies
// on that and passes -1; a value of 0 would be left off the wire and number 5 would be missing.
RankItemData SampleRankRow(const char* id, std::int32_t value) {
    RankItemData row;
    row.ID = id;
    row.Avatar = "av_3";
    row.Flags = "cn";
    // Text outside ASCII, so that string lengths have to be counted in bytes and not in
    // characters.
    row.Name = "名字";
    row.Value = value;
    return row;
}

// The middle entry of each row is the contract written out by hand. It is deliberately not derived
// from the codec, since a wrong number there would then agree with itself.
const std::vector<RoundTripCase>& Cases() {
    static const std::vector<RoundTripCase> cases = {
        {"RequestRegisterCmd", {1, 2, 3}, RoundTrip<RequestRegisterCmd>([] {
             return RequestRegisterCmd("12345", "54321", "1.0.3");
         })},
        {"RequestLoginCmd", {1, 2, 3, 4}, RoundTrip<RequestLoginCmd>([] {
             return RequestLoginCmd("roo", "pw", "1.0.3", "u-77");
         })},
        {"RequestReconnectionCmd", {1, 2}, RoundTrip<RequestReconnectionCmd>([] {
             // The flag has to be true: false is a default, which the interop cases expect to be
             // left off the wire, and field 2 would then be missing.
             return RequestReconnectionCmd("roo", true);
         })},
        {"RequestUpdatePlayerNameCmd", {1, 2, 3, 4}, RoundTrip<RequestUpdatePlayerNameCmd>([] {
             return RequestUpdatePlayerNameCmd("av_1", "fr", "Roo", "hi");
         })},
        {"RequestPlayerDataCmd", {1}, RoundTrip<RequestPlayerDataCmd>([] {
             return RequestPlayerDataCmd("other");
         })},
        {"RequestItemEquipedCmd", {1, 2}, RoundTrip<RequestItemEquipedCmd>([] {
             return RequestItemEquipedCmd(12, true);
         })},
        {"RequestItemStrengthenCmd", {1}, RoundTrip<RequestItemStrengthenCmd>([] {
             return RequestItemStrengthenCmd(12);
         })},
        {"RequestBuyItemCmd", {1, 2}, RoundTrip<RequestBuyItemCmd>([] { return RequestBuyItemCmd(2, 5); })},
        {"RequestBuyLootBoxCmd", {}, RoundTrip<RequestBuyLootBoxCmd>([] { return RequestBuyLootBoxCmd{}; })},
        {"RequestRanksDataCmd", {1}, RoundTrip<RequestRanksDataCmd>([] {
             // Field 1 is expected, so the enumerator used here has to be one with a nonzero
             // value.
             return RequestRanksDataCmd(RankType::Pve);
         })},
        {"RequestRedPointCmd", {}, RoundTrip<RequestRedPointCmd>([] { return RequestRedPointCmd{}; })},
        {"RequestStartGameCmd", {1, 2}, RoundTrip<RequestStartGameCmd>([] {
             return RequestStartGameCmd(50001, true);
         })},
        {"RequestJointGameCmd", {1}, RoundTrip<RequestJointGameCmd>([] {
             return RequestJointGameCmd("u-77");
         })},
        {"RequestBattleFinishedCmd",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         RoundTrip<RequestBattleFinishedCmd>([] {
             RequestBattleFinishedCmd r;
             r.LevelID = 1002;
             r.Name = "Roo";
             r.Rank = 1;
             // All four flags are raised so that each one leaves its field; together with the
             // other members this gives the sixteen numbers listed.
             r.IsWin = r.IsMvp = r.IsKiller = r.IsAssists = true;
             r.Role = 50001;
             r.Fraction = 35;
             r.KillerCount = 7;
             r.DeadCount = 2;
             r.AssistsCount = 4;
             r.Damage = 123456;
             r.Drops.InsertOrAssign(3, 2);
             // A second entry under the same field number. The numbers read back then hold that
             // field twice in a row, which the order check accepts and the set reduces to one.
             r.Drops.InsertOrAssign(1, 5);
             r.UpSkill.InsertOrAssign(20011, 3);
             r.UseSkillCount = 19;
             return r;
         })},
        {"RequestIntoPvECmd", {1}, RoundTrip<RequestIntoPvECmd>([] { return RequestIntoPvECmd(3001); })},
        {"RequestDareFinishedCmd", {1, 2, 3, 8, 9, 10, 11, 12, 13}, RoundTrip<RequestDareFinishedCmd>([] {
             // The contract of this record jumps from 3 to 8. Its nine members fill 1 to 3 and 8
             // to 13, and closing the gap would break the expected set.
             RequestDareFinishedCmd r;
             r.LevelID = 3001;
             r.Name = "Roo";
             r.Rank = 1;
             r.Role = 50001;
             r.Fraction = 10;
             r.KillerCount = 30;
             r.DeadCount = 1;
             r.AssistsCount = 2;
             r.Targets = {1, 3};
             return r;
         })},
        {"RequestTaskListDataCmd", {}, RoundTrip<RequestTaskListDataCmd>([] {
             // No numbers are listed for a record without members, and since any byte would be
             // read as the start of a tag, its encoding must be completely empty.
             return RequestTaskListDataCmd{};
         })},
        {"RequestPickupTaskRewardCmd", {1}, RoundTrip<RequestPickupTaskRewardCmd>([] {
             return RequestPickupTaskRewardCmd(4);
         })},
        {"RequestLoginDataCmd", {}, RoundTrip<RequestLoginDataCmd>([] { return RequestLoginDataCmd{}; })},
        {"RequestRewardLoginCmd", {1}, RoundTrip<RequestRewardLoginCmd>([] {
             return RequestRewardLoginCmd(3);
         })},
        {"RequestLoginCumulativeDataCmd", {}, RoundTrip<RequestLoginCumulativeDataCmd>([] {
             return RequestLoginCumulativeDataCmd{};
         })},
        {"RequestRewardLoginCumulativeCmd", {1}, RoundTrip<RequestRewardLoginCumulativeCmd>([] {
             return RequestRewardLoginCumulativeCmd(7);
         })},
        {"PlayerData", {1, 2, 3, 4, 5}, RoundTrip<PlayerData>(SamplePlayer)},
        {"UserAttrib", {1, 2, 3, 4, 5, 6, 7, 8, 9}, RoundTrip<UserAttrib>([] {
             UserAttrib a;
             a.Avatar = "av_2";
             a.Flags = "de";
             a.Name = "Roo";
             a.Desc = "hello";
             a.Role = 50002;
             a.Level = 12;
             a.CurExp = 340;
             a.Gold = 99999;
             a.Gem = -5;
             return a;
         })},
        {"Packages", {1}, RoundTrip<Packages>([] {
             Packages p;
             *p.BackPack = SampleBag();
             return p;
         })},
        {"Package", {1, 2}, RoundTrip<Package>(SampleBag)},
        {"Item", {1, 2, 3, 4}, RoundTrip<Item>([] { return *MakeItem(4, 40001, 2, 2, 5); })},
        {"ItemAttrib", {1, 2}, RoundTrip<ItemAttrib>([] { return *MakeItem(1, 1, 1, 1, 9)->Attrib; })},
        {"PveRecords", {1, 2}, RoundTrip<PveRecords>(SamplePve)},
        {"PveRecordData", {1, 2, 3, 4}, RoundTrip<PveRecordData>([] {
             // The temporary records live until the end of the return statement, and the level is
             // copied out before they go, so no pointer into them escapes.
             return *SamplePve().List.Find(3001)->get();
         })},
        {"ChapterRewardInfo", {1, 2}, RoundTrip<ChapterRewardInfo>([] {
             return ChapterRewardInfo{{}, 4, 1};
         })},
        {"ReturnLootResult", {1, 2, 3, 4}, RoundTrip<ReturnLootResult>([] {
             ReturnLootResult r;
             r.ID = 11;
             r.MainType = 2;
             r.SubType = 40001;
             r.Number = 3;
             return r;
         })},
        {"ReturnRanksData", {1, 2}, RoundTrip<ReturnRanksData>([] {
             ReturnRanksData r;
             r.RankData = std::make_shared<RankItemData>(SampleRankRow("me", 12));
             // The last row is entirely default. It must still be written as an empty element,
             // otherwise three rows would come back as two.
             r.RankDataList = {SampleRankRow("a", 90), SampleRankRow("me", 12), RankItemData{}};
             return r;
         })},
        {"RankItemData", {1, 2, 3, 4, 5}, RoundTrip<RankItemData>([] { return SampleRankRow("x", -1); })},
        {"ReturnRedPoint", {1, 2, 3}, RoundTrip<ReturnRedPoint>([] {
             return ReturnRedPoint{{}, true, true, true};
         })},
        {"TaskListData", {1, 2, 3, 4, 5, 6}, RoundTrip<TaskListData>([] {
             TaskListData t;
             t.Account = "roo";
             t.LastResetTime = 1735689600;
             // The second task carries little more than its ID, so members left off the wire
             // inside a list element have to come back as their defaults.
             t.Dailys = {TaskData(1, TaskState::TS_Received, 5), TaskData(2, TaskState::TS_Underway, 0)};
             t.FinTaskNum = 1;
             t.IsPickupReward = true;
             t.GotTaskNum = 2;
             return t;
         })},
        {"TaskData", {1, 2, 3}, RoundTrip<TaskData>([] { return TaskData(3, TaskState::TS_Finished, 10); })},
        {"LoginData", {1, 2, 3, 4}, RoundTrip<LoginData>([] {
             // The list ends in a zero that must not be dropped, and the last argument is above
             // 2147483647, so it needs a 64-bit integer all the way.
             return LoginData("roo", 3, {1, 1, 0}, 4102444800LL);
         })},
        {"LoginCumulativeData", {1, 2, 3, 4}, RoundTrip<LoginCumulativeData>([] {
             return LoginCumulativeData("roo", 15, {7}, 1);
         })},
        {"RankData", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, RoundTrip<RankData>([] {
             RankData r;
             r.Account = "roo";
             r.Name = "Roo";
             r.Avatar = "av_1";
             r.Flags = "jp";
             r.Fraction = 20;
             r.KillerCount = 6;
             r.AssistsCount = 3;
             r.DeadCount = 1;
             r.ContinuousBountyr = 4;
             r.Bountyrs = 2;
             r.Crystals = 8;
             r.Team = ETeam::Blue;
             return r;
         })},
        {"RankTeamData", {1, 2}, RoundTrip<RankTeamData>([] { return RankTeamData(ETeam::Red, 41); })},
        {"KillerData", {1, 2}, RoundTrip<KillerData>([] { return KillerData("Ann", "Bo"); })},
        {"ContinuousKillerData", {1, 2, 3, 4}, RoundTrip<ContinuousKillerData>([] {
             // The count is 3 so that field 4 is present; the shutdown case of the interop test
             // covers the form with a zero count, where it is absent.
             return ContinuousKillerData(ContinuousKillerData::kShutdown, "Ann", "Bo", 3);
         })},
        {"Reward", {1, 2, 3}, RoundTrip<Reward>([] { return Reward(1, 2, 500); })},
        {"PushUserAttribCmd", {1}, RoundTrip<PushUserAttribCmd>([] {
             PushUserAttribCmd p;
             // The nested record is created before it is written to. One member set in it is
             // enough here, because only the outer field 1 is in the number set.
             p.Data = std::make_shared<UserAttrib>();
             p.Data->Gem = 3;
             return p;
         })},
        {"PushBackPackageCmd", {1}, RoundTrip<PushBackPackageCmd>([] {
             PushBackPackageCmd p;
             // The bag is moved into a shared object of its own, which the command then holds.
             p.Data = std::make_shared<Package>(SampleBag());
             return p;
         })},
        {"RequestBuyGoldCmd", {1}, RoundTrip<RequestBuyGoldCmd>([] {
             return RequestBuyGoldCmd{{}, 3};
         })},
        {"RequestChapterReward", {1, 2}, RoundTrip<RequestChapterReward>([] {
             return RequestChapterReward{{}, 2, 1};
         })},
        {"RequestComplateQuestCmd", {1}, RoundTrip<RequestComplateQuestCmd>([] {
             return RequestComplateQuestCmd{{}, 17};
         })},
        {"RequestComplateQuestStepCmd", {1, 2}, RoundTrip<RequestComplateQuestStepCmd>([] {
             return RequestComplateQuestStepCmd{{}, 17, 2};
         })},
        {"RequestQuestListCmd", {}, RoundTrip<RequestQuestListCmd>([] { return RequestQuestListCmd{}; })},
        {"GetChestItemCmd", {1, 2, 3, 4, 5}, RoundTrip<GetChestItemCmd>([] {
             // The empty braces take the slot ahead of the fields; the five values after them are
             // all nonzero, one for each number listed.
             return GetChestItemCmd{{}, 1, 200, 40001, 2, true};
         })},
        {"QuestData", {1, 2, 3}, RoundTrip<QuestData>([] {
             return QuestData{{}, 5, 2, true};
         })},
        {"QuestList", {1}, RoundTrip<QuestList>([] {
             QuestList q;
             // Two elements but one number in the set, since both are written under field 1. The
             // second has a zero and a false, which must read back as such.
             q.List = {QuestData{{}, 5, 2, true}, QuestData{{}, 6, 0, false}};
             return q;
         })},
    };
    return cases;
}

// All records are checked in one test, and the trace adds the record name to each failure message.
TEST(NetRecords, EveryRecordRoundTripsWithItsFieldNumbers) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.Name);
        Outcome o = c.Run();
        // Checked before the JSON, so a failed decode is reported with its own message first.
        EXPECT_EQ(o.Error, "");
        EXPECT_EQ(o.After, o.Before);
        bool ok = false;
        auto numbers = recordstest::TopLevelFields(o.Bytes, ok);
        // If the scanner could not read the bytes to the end, its list of numbers proves nothing,
        // so the test stops here instead of comparing it.
        ASSERT_TRUE(ok);
        // Equal neighbours pass, as in 1, 2, 2, 3 for a list with two entries; a step back such as
        // 1, 3, 2 fails.
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()))
            << "fields are written in ascending number";
        // Equality works in both directions: it catches a member that was not written as well as a
        // field that the contract does not list.
        EXPECT_EQ(std::set<std::uint32_t>(numbers.begin(), numbers.end()), c.Numbers);
    }
}

}  // namespace
