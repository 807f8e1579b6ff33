#pragma once
// The draw of a loot box: every row takes a run of rolls as long as its weight (a negative weight
// counts as none), one after the other in table order.
#include <cstdint>
#include <vector>

#include "src/records/rows/LootBoxBase.h"

namespace tumbleroo::server {

int64_t TotalLootWeight(const std::vector<game::LootBoxBase>& rows);
// The row a roll in [0, TotalLootWeight) falls on; null for a roll past the end.
const game::LootBoxBase* DrawLoot(const std::vector<game::LootBoxBase>& rows, int64_t roll);

}  // namespace tumbleroo::server
