/*
 * Sorts the shared scoreboard in place by a chosen field. The getters sort before they return the
 * front entry, so each query also changes the order that other readers of the list see.
 */
#include "src/core/SceneHelper.h"

#include <utility>

namespace game {
namespace {

// The pointer refers into the list: a later sort can put another entry in its place, and growing
// the list can invalidate it.
RankData* SortedFirst(std::int32_t RankData::*field) {
    auto& list = SceneHelper::RankDataList();
    SceneHelper::SortDescending(list, field);
    return list.empty() ? nullptr : &list.front();
}

}  // namespace

void SceneHelper::SortDescending(std::vector<RankData>& list, std::int32_t RankData::*field) {
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[i].*field < list[j].*field) std::swap(list[i], list[j]);
}

void SceneHelper::SortRankDataByFraction() {
    SortDescending(RankDataList(), &RankData::Fraction);
}

RankData* SceneHelper::GetByFraction() {
    return SortedFirst(&RankData::Fraction);
}

RankData* SceneHelper::GetByKillerCount() {
    return SortedFirst(&RankData::KillerCount);
}

RankData* SceneHelper::GetByAssistsCount() {
    return SortedFirst(&RankData::AssistsCount);
}

}  // namespace game
