// The built-in seeds: one well-formed request of every code a logged-in player sends, matches of
// each kind with honest and inflated reports after them, and pushes sent back as requests.
#include <string>
#include <utility>
#include <vector>

#include "engine/proto/Codec.h"
#include "fuzz/game/OpsInput.h"
#include "src/records/Records.h"

namespace {

template <class T>
void Op(std::string& in, int code, const T& record) {
    // Subtracting one undoes the target's 1 + kind % 22, so code 5 is stored as 4 and read back as
    // 5. This holds for codes 1 to 22. AddChunk silently drops a record longer than 254 bytes.
    gamefuzz::AddChunk(in, static_cast<uint8_t>(code - 1), engine::proto::Encode(record));
}

// A match of kLevels[levelPick] ended by endPick (see PlayMatch), with the player's row.
void Match(std::string& in, uint8_t levelPick, uint8_t endPick, int32_t fraction, int32_t kills) {
    // The two picks and the kind share the 255-byte chunk with the row, which leaves 252 bytes for
    // it.
    game::RankData row;
    row.Account = row.Name = "fuzzer";
    row.Fraction = fraction;
    row.KillerCount = kills;
    gamefuzz::AddChunk(
        in, gamefuzz::kPlayMatch,
        std::string{static_cast<char>(levelPick), static_cast<char>(endPick)} + engine::proto::Encode(row));
}

}  // namespace

// Each seed is one input whose chunks run in the order added, so later requests meet the state
// earlier ones left.
std::vector<std::pair<std::string, std::string>> GameOpsFuzzSeeds() {
    std::vector<std::pair<std::string, std::string>> seeds;

    std::string lobby;
    Op(lobby, 5, game::RequestPlayerDataCmd{"fuzzer"});
    game::RequestUpdatePlayerNameCmd name;
    name.Name = "Fuzz";
    name.Desc = "d";
    Op(lobby, 4, name);
    Op(lobby, 6, game::RequestItemEquipedCmd{1, true});
    Op(lobby, 7, game::RequestItemStrengthenCmd{1});
    Op(lobby, 8, game::RequestBuyItemCmd{1, 1});
    Op(lobby, 9, game::RequestBuyLootBoxCmd{});
    Op(lobby, 10, game::RequestRanksDataCmd{game::RankType::Pve});
    Op(lobby, 11, game::RequestRedPointCmd{});
    Op(lobby, 12, game::RequestStartGameCmd{1001, true});
    Op(lobby, 13, game::RequestJointGameCmd{"u"});
    seeds.emplace_back("lobby", lobby);

    std::string rewards;
    Op(rewards, 17, game::RequestTaskListDataCmd{});
    Op(rewards, 18, game::RequestPickupTaskRewardCmd{1});
    Op(rewards, 18, game::RequestPickupTaskRewardCmd{0});
    Op(rewards, 19, game::RequestLoginDataCmd{});
    Op(rewards, 20, game::RequestRewardLoginCmd{1});
    Op(rewards, 21, game::RequestLoginCumulativeDataCmd{});
    Op(rewards, 22, game::RequestRewardLoginCumulativeCmd{1});
    // The body byte 1 makes the target send code 24, which is 23 + 1 % 3.
    gamefuzz::AddChunk(rewards, gamefuzz::kPush, std::string(1, '\1'));
    Op(rewards, 3, game::RequestReconnectionCmd{"fuzzer", true});
    seeds.emplace_back("rewards", rewards);

    std::string battle;
    // Pick 1 is level 5001, and the row's 30 points and 3 kills are the figures the report below
    // repeats.
    Match(battle, 1, 0x10 | 2, 30, 3);  // bounty, started, Blue wins
    game::RequestBattleFinishedCmd report;
    report.LevelID = 5001;
    report.Rank = 1;
    report.Fraction = 30;
    report.KillerCount = 3;
    report.IsWin = report.IsMvp = true;
    Op(battle, 14, report);
    // The same report again, with no new match between the two.
    Op(battle, 14, report);
    Match(battle, 0, 0x10, 5, 0);  // free-for-all
    report.LevelID = 4001;
    // The row published for this match held 5 points and no kills, so claiming 500, with the 3
    // kills left from before, is the inflated report.
    report.Fraction = 500;
    Op(battle, 14, report);
    seeds.emplace_back("battle", battle);

    std::string pve;
    Op(pve, 15, game::RequestIntoPvECmd{6001});
    // Pick 4 is level 6001, the one just requested; the row agrees with the 10 points and 2 kills
    // in the report.
    Match(pve, 4, 0x20 | 0x40, 10, 2);  // PvE section won
    game::RequestDareFinishedCmd dare;
    dare.LevelID = 6001;
    dare.Rank = 1;
    dare.Fraction = 10;
    dare.KillerCount = 2;
    dare.Targets = {1, 2, 3};
    Op(pve, 16, dare);
    Op(pve, 15, game::RequestIntoPvECmd{6002});
    // Still names level 6001 although 6002 was requested last, and no match was played in between.
    Op(pve, 16, dare);
    seeds.emplace_back("pve", pve);
    return seeds;
}
