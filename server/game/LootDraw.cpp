/*
 * A roll is matched to a row by running weight.
 */
#include "server/game/LootDraw.h"

#include <algorithm>

namespace tumbleroo::server {

int64_t TotalLootWeight(const std::vector<game::LootBoxBase>& rows) {
    int64_t total = 0;
    for (const auto& row : rows) total += std::max(row.Weight, 0);
    return total;
}

const game::LootBoxBase* DrawLoot(const std::vector<game::LootBoxBase>& rows, int64_t roll) {
    for (const auto& row : rows) {
        // With weights 3, 0 and 2, a roll of 3 becomes 0, 0, then -2: the third row.
        roll -= std::max(row.Weight, 0);
        if (roll < 0) return &row;
    }
    return nullptr;
}

}  // namespace tumbleroo::server
