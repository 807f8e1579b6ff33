#pragma once
// What every battle window reads: the running scene's row, written by the scene loader as the first
// step of every change, and the match scoreboard that the battle interface rebuilds from the room.
// The lists live for the whole run (no scene change empties them), so the result windows still read
// the last standings after the room is left.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "src/records/RoomRecords.h"
#include "src/records/rows/LevelSetup.h"

namespace game {

class SceneHelper {
public:
    SceneHelper() = delete;

    static const LevelSetup& CurrentScene() { return Get().Row; }
    static void CurrentScene(const LevelSetup& row) { Get().Row = row; }

    // One entry per room member that has published a score, in the order the last sort left it.
    static std::vector<RankData>& RankDataList() { return Get().Ranks; }
    // One entry per team with a scored member, in the bounty and crystal modes only.
    static std::vector<RankTeamData>& RankTeamDataList() { return Get().Teams; }

    // Highest first, by the scoreboard's exchange sort.
    static void SortRankDataByFraction();
    // Each sorts RankDataList in place by its field and answers its first entry, or none when empty.
    static RankData* GetByFraction();
    static RankData* GetByKillerCount();
    static RankData* GetByAssistsCount();

    // The exchange sort itself: for each position, every later entry with a strictly greater value is
    // swapped in. Equal values are never swapped with each other, yet their order can change when one
    // of them is swapped with a greater entry further down (1, 1, 2 by Ann, Bo, Cy gives Cy, Bo, Ann):
    // who comes first on a tie is part of the scoreboard, so no other sort may stand in for it.
    static void SortDescending(std::vector<RankData>& list, std::int32_t RankData::*field);

private:
    struct State {
        LevelSetup Row;
        std::vector<RankData> Ranks;
        std::vector<RankTeamData> Teams;
    };
    static State& Get() { return engine::World::Current().Get<State>(); }
};

}  // namespace game
